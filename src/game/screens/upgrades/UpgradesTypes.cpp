#include "game/screens/upgrades/UpgradesTypes.h"

#include "game/screens/upgrades/UiBarracksUpgradeView.h"

namespace game {

void RegisterUpgradesViewTypes(engine::TypeRegistry &registry) {
    UiConditionBarracksView::RegisterType(registry);
    UiGradeItemView::RegisterType(registry);
    CollectionGradeItems::RegisterType(registry);
    UiBarracksUpgradeView::RegisterType(registry);
}

} // namespace game
