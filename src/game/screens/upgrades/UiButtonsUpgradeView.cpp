/*
 * Registers the small upgrade panel's type and its object references with the engine's type
 * registry, so they can be found by name.
 */
#include "game/screens/upgrades/UiButtonsUpgradeView.h"

#include "game/screens/common/UiCurrencyView.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

void UiButtonsUpgradeView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiButtonsUpgradeView;
    // Each string matches its member's spelling, so a renamed member needs both halves of its line
    // changed.
    registry.Type<U>("UiButtonsUpgradeView")
        .Base<UiViewCanvasGroup>()
        .Field("buttonUpgrade", &U::buttonUpgrade)
        .Field("buttonUpgradeFree", &U::buttonUpgradeFree)
        .Field("currencyView", &U::currencyView)
        .Field("statCaption", &U::statCaption)
        .Field("statCurrent", &U::statCurrent)
        .Field("statNext", &U::statNext)
        .Field("maxLevelGameObject", &U::maxLevelGameObject)
        .Field("textLevelNumber", &U::textLevelNumber);
}

} // namespace game
