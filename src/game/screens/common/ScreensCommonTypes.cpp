/*
 * Hands one registry to the registration function of each shared part, then enters the two
 * concrete smart buttons in the shared injector table. The two steps write to different places:
 * the first to the registry the caller passes, the second to a table reached through
 * Injectors::Shared().
 */
#include "game/screens/common/ScreensCommonTypes.h"

#include "game/config/tables/GameConfig.h"
#include "game/core/services/INetworkReachability.h"
#include "game/screens/common/ButtonRewardSmart.h"
#include "game/screens/common/ButtonSmart.h"
#include "game/screens/common/CollectionUiViews.h"
#include "game/screens/common/DeactivateAfterEnable.h"
#include "game/screens/common/FlyRewardTest.h"
#include "game/screens/common/UiCanvasViews.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/common/UiHelper.h"
#include "game/screens/common/UiStarsView.h"
#include "game/screens/common/UiWorldCanvasViews.h"

#include "engine/di/Injectors.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void RegisterScreensCommonTypes(engine::TypeRegistry &registry) {
    UiCurrencyView::RegisterType(registry);
    RegisterWorldCanvasViewTypes(registry);
    // Adds four plain records in one call, where the RegisterType calls around it are static
    // members of the type they register.
    RegisterCanvasViewRows(registry);
    ButtonSmartBase::RegisterType(registry);
    ButtonSmart::RegisterType(registry);
    ButtonRewardSmart::RegisterType(registry);
    UiHelper::RegisterType(registry);
    DeactivateAfterEnable::RegisterType(registry);
    FlyRewardTest::RegisterType(registry);
    UiStarsView::RegisterType(registry);
    CollectionUiViews::RegisterType(registry);
    // Smart buttons on level templates are injected with the level's scenes.
    engine::Injectors::Shared().Register<ButtonSmart>();
    // This table does not depend on the registry argument, so running the function for a second
    // registry would enter both buttons again.
    engine::Injectors::Shared().Register<ButtonRewardSmart>();
}

} // namespace game
