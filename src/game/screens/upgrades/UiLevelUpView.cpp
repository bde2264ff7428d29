/*
 * Describes the level-up screen, its two item types and their collections to the type registry,
 * pairing a string name with each exposed member. The strings stand apart from the members, so
 * renaming a member does not change the name it is registered under.
 */
#include "game/screens/upgrades/UiLevelUpView.h"

#include "game/buildings/components/BuildingView.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void UiLevelUpUnlockedGenericUpgradeItem::RegisterType(engine::TypeRegistry &registry) {
    using U = UiLevelUpUnlockedGenericUpgradeItem;
    registry.Type<U>("UiLevelUpUnlockedGenericUpgradeItem")
        .Base<UiView>()
        .Field("icon", &U::icon)
        .Field("textCaption", &U::textCaption);
}

void CollectionLevelUpUnlockedGenericUpgradeItem::RegisterType(engine::TypeRegistry &registry) {
    // The type builder is held in a variable because AddFields takes it to add the collection's
    // fields.
    auto type =
        registry.Type<CollectionLevelUpUnlockedGenericUpgradeItem>("CollectionLevelUpUnlockedGenericUpgradeItem");
    AddFields(type);
}

void UiLevelUpUpgradeItem::RegisterType(engine::TypeRegistry &registry) {
    using U = UiLevelUpUpgradeItem;
    // The member BuildingView has the same name as its class, so the header has to spell the type
    // as game::BuildingView.
    registry.Type<U>("UiLevelUpUpgradeItem")
        .Base<UiView>()
        .Field("icon", &U::icon)
        .Field("BuildingView", &U::BuildingView);
}

void CollectionLevelUpUpgradeItem::RegisterType(engine::TypeRegistry &registry) {
    auto type = registry.Type<CollectionLevelUpUpgradeItem>("CollectionLevelUpUpgradeItem");
    AddFields(type);
}

void UiLevelUpView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiLevelUpView;
    registry.Type<U>("UiLevelUpView")
        .Base<UiViewCanvasGroup>()
        .Field("buttonClose", &U::buttonClose)
        .Field("textLevel", &U::textLevel)
        .Field("collectionLevelUpUnlockedGenericUpgradeItem", &U::collectionLevelUpUnlockedGenericUpgradeItem);
}

} // namespace game
