/*
 * Gathers the registration of the upgrade screens' components into one call, so that start-up code
 * needs a single function and not each view's header. Besides barracks and unit upgrades it covers
 * the town hall, character upgrade, item sale and level-up views. It only forwards the registry
 * and keeps no state.
 */
#include "game/screens/upgrades/UpgradesTypes.h"

#include "game/screens/UiTownHallUpgradeView.h"
#include "game/screens/UiUnitUpgradeView.h"
#include "game/screens/upgrades/UiBarracksUpgradeView.h"
#include "game/screens/upgrades/UiButtonsUpgradeView.h"
#include "game/screens/upgrades/UiCharUpgradeView.h"
#include "game/screens/upgrades/UiItemSellView.h"
#include "game/screens/upgrades/UiLevelUpView.h"

namespace game {

void RegisterUpgradesViewTypes(engine::TypeRegistry &registry) {
    // Within each screen, item types come first, then the collection that holds them, then the
    // view. The list is written by hand, so a new type has to be added here to be included.
    UiConditionBarracksView::RegisterType(registry);
    UiGradeItemView::RegisterType(registry);
    CollectionGradeItems::RegisterType(registry);
    UiBarracksUpgradeView::RegisterType(registry);
    UiButtonsUpgradeView::RegisterType(registry);
    UiCharUpgradeItemView::RegisterType(registry);
    CollectionCharUpgradeItem::RegisterType(registry);
    UiCharUpgradeView::RegisterType(registry);
    UiItemSellItemView::RegisterType(registry);
    CollectionUiItemSellItem::RegisterType(registry);
    UiItemSellView::RegisterType(registry);
    UiLevelUpUnlockedGenericUpgradeItem::RegisterType(registry);
    CollectionLevelUpUnlockedGenericUpgradeItem::RegisterType(registry);
    UiLevelUpUpgradeItem::RegisterType(registry);
    CollectionLevelUpUpgradeItem::RegisterType(registry);
    UiLevelUpView::RegisterType(registry);
    UiTownHallUpgradeItem::RegisterType(registry);
    CollectionUiTownHallUpgradeItem::RegisterType(registry);
    UiTownHallUpgradeView::RegisterType(registry);
    UiUnitUpgradeItemView::RegisterType(registry);
    CollectionUnitUpgradeItem::RegisterType(registry);
    UiUnitUpgradeView::RegisterType(registry);
}

} // namespace game
