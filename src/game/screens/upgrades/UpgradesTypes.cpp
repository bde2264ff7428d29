#include "game/screens/upgrades/UpgradesTypes.h"

#include "game/screens/UiTownHallUpgradeView.h"
#include "game/screens/UiUnitUpgradeView.h"
#include "game/screens/upgrades/UiBarracksUpgradeView.h"

namespace game {

void RegisterUpgradesViewTypes(engine::TypeRegistry &registry) {
    UiConditionBarracksView::RegisterType(registry);
    UiGradeItemView::RegisterType(registry);
    CollectionGradeItems::RegisterType(registry);
    UiBarracksUpgradeView::RegisterType(registry);
    UiTownHallUpgradeItem::RegisterType(registry);
    CollectionUiTownHallUpgradeItem::RegisterType(registry);
    UiTownHallUpgradeView::RegisterType(registry);
    UiUnitUpgradeItemView::RegisterType(registry);
    CollectionUnitUpgradeItem::RegisterType(registry);
    UiUnitUpgradeView::RegisterType(registry);
}

} // namespace game
