/*
 * Fills the scheme with three view types: the fancy ballista button, the hints and the battle
 * activation view.
 */
#include "game/screens/offers/UiSchemeBallistaFancySkipped.h"

#include "game/screens/UiBallistaButtonFancyView.h"
#include "game/screens/battle/UiBattleActivateView.h"
#include "game/screens/hud/UiHintsView.h"

namespace game {

void UiSchemeBallistaFancySkipped::Initialize() {
    AddView<UiBallistaButtonFancyView>();
    AddView<UiHintsView>();
    AddView<UiBattleActivateView>();
}

} // namespace game
