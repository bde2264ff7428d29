/*
 * Fills the scheme with the four top bar presenters by type; the list is built in Initialize, so
 * it is empty before that call.
 */
#include "game/screens/offers/UiSchemeMainTop.h"

#include "game/screens/hud/UiCastleProgressViewPresenter.h"
#include "game/screens/hud/UiPlayerResourcesViewPresenter.h"
#include "game/screens/offers/UiOfferResourcesButtonViewPresenter.h"
#include "game/screens/settings/UiSettingsOpenViewPresenter.h"

namespace game {

void UiSchemeMainTop::Initialize() {
    AddPresenter<UiPlayerResourcesViewPresenter>();
    AddPresenter<UiSettingsOpenViewPresenter>();
    AddPresenter<UiCastleProgressViewPresenter>();
    AddPresenter<UiOfferResourcesButtonViewPresenter>();
}

} // namespace game
