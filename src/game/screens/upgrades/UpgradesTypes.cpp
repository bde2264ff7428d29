#include "game/screens/upgrades/UpgradesTypes.h"

#include "game/screens/upgrades/UiBarracksUpgradeView.h"
#include "game/screens/upgrades/UiButtonsUpgradeView.h"

namespace game {

void RegisterUpgradesViewTypes(engine::TypeRegistry &registry) {
    UiConditionBarracksView::RegisterType(registry);
    UiGradeItemView::RegisterType(registry);
    CollectionGradeItems::RegisterType(registry);
    UiBarracksUpgradeView::RegisterType(registry);
    UiButtonsUpgradeView::RegisterType(registry);
}

} // namespace game
