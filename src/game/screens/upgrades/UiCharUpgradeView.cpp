/*
 * Registers the upgrade panel's view classes and their inspectable fields with the engine's type
 * registry. The row, the row collection and the panel each register separately, and the panel
 * refers to its rows only through the collection field.
 */
#include "game/screens/upgrades/UiCharUpgradeView.h"

#include "game/characters/CharacterView.h"
#include "game/screens/common/ButtonRewardSmart.h"
#include "game/screens/common/UiCurrencyView.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void UiCharUpgradeItemView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiCharUpgradeItemView;
    // The row's upgradeSequence, characterView and price are left out on purpose: the presenter
    // fills them at run time, so they are not part of the registered layout.
    registry.Type<U>("UiCharUpgradeItemView")
        .Base<UiView>()
        .Field("icon", &U::icon)
        .Field("textCaption", &U::textCaption)
        .Field("textLevelNumber", &U::textLevelNumber)
        .Field("textStatOld", &U::textStatOld)
        .Field("textStatNew", &U::textStatNew)
        .Field("buttonUpgrade", &U::buttonUpgrade)
        .Field("currencyView", &U::currencyView)
        .Field("statsRoot", &U::statsRoot)
        .Field("maxLevel", &U::maxLevel);
}

void CollectionCharUpgradeItem::RegisterType(engine::TypeRegistry &registry) {
    // The type handle is kept in a local because AddFields, inherited from the collection base,
    // adds the shared fields to it.
    auto type = registry.Type<CollectionCharUpgradeItem>("CollectionCharUpgradeItem");
    AddFields(type);
}

void UiCharUpgradeView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiCharUpgradeView;
    registry.Type<U>("UiCharUpgradeView")
        .Base<UiViewCanvasGroup>()
        .Field("buttonClose", &U::buttonClose)
        .Field("buttonCloseBack", &U::buttonCloseBack)
        .Field("buttonReward", &U::buttonReward)
        .Field("buttonTickets", &U::buttonTickets)
        .Field("currencyView", &U::currencyView)
        .Field("currencyViewTickets", &U::currencyViewTickets)
        .Field("collectionCharUpgradeItem", &U::collectionCharUpgradeItem);
}

} // namespace game
