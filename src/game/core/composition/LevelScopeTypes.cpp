/*
 * Gathers the type registrations that the level scene's content needs into one call.
 * RegisterLevelScopeTypes passes the same registry to the scene container, the installers and the
 * grouped registration functions of each feature, then adds single types directly. It keeps no
 * state of its own; everything ends up in the registry it is given.
 */
#include "game/core/composition/LevelScopeTypes.h"

#include "game/battle/formations/FormationTypes.h"
#include "game/buildings/components/BuildingComponentTypes.h"
#include "game/characters/CharacterView.h"
#include "game/core/composition/GamePrefabsInstaller.h"
#include "game/core/composition/GameSceneInstallers.h"
#include "game/core/composition/GameUiInstaller.h"
#include "game/core/ecs/GameEntity.h"
#include "game/economy/bots/BotTypes.h"
#include "game/economy/production/ProductionTypes.h"
#include "game/economy/trade/OcTradeTent.h"
#include "game/guidance/missions/IndicatorRenderer.h"
#include "game/guidance/missions/TargetCameraView.h"
#include "game/guidance/missions/TargetIndicatorUnlockView.h"
#include "game/guidance/missions/TargetIndicatorView.h"
#include "game/guidance/tutorial/TutorialTypes.h"
#include "game/screens/UiBallistaLevelView.h"
#include "game/screens/battle/BattleScreenTypes.h"
#include "game/screens/console/ConsoleTypes.h"
#include "game/screens/hud/HudTypes.h"
#include "game/screens/hud/UiMissionsView.h"
#include "game/screens/map/MapTypes.h"
#include "game/screens/offers/OffersTypes.h"
#include "game/screens/offers/UiChestReward.h"
#include "game/screens/offers/UiOfferResourcesButtonView.h"
#include "game/screens/settings/SettingsTypes.h"
#include "game/screens/upgrades/UpgradesTypes.h"

#include "engine/di/SceneContext.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

// Must run before the level scene's content is loaded, since the content refers to these types by
// their registered names. A new component or view of the level needs a call here or inside one of
// the grouped functions.
void RegisterLevelScopeTypes(engine::TypeRegistry &registry) {
    engine::SceneContext::RegisterType(registry);
    GameSceneInstallers::RegisterType(registry);
    GamePrefabsInstaller::RegisterType(registry);
    GameUiInstaller::RegisterType(registry);
    RegisterBuildingComponentTypes(registry);
    RegisterProductionTypes(registry);
    RegisterBotTypes(registry);
    CharacterView::RegisterType(registry);
    RegisterHudViewTypes(registry);
    RegisterSettingsViewTypes(registry);
    RegisterConsoleViewTypes(registry);
    RegisterOffersViewTypes(registry);
    RegisterMapViewTypes(registry);
    RegisterUpgradesViewTypes(registry);
    RegisterBattleScreenTypes(registry);
    // These types are registered by name alone, with no fields listed, so nothing in them is
    // filled from the content through this registration. The string is the name that the content
    // uses.
    registry.Type<TargetCameraView>("TargetCameraView");
    registry.Type<TargetIndicatorView>("TargetIndicatorView");
    registry.Type<TargetIndicatorUnlockView>("TargetIndicatorUnlockView");
    // The base has to be named because the registry cannot see C++ inheritance by itself. The link
    // lets it relate the renderer to its engine base class.
    registry.Type<IndicatorRenderer>("IndicatorRenderer").Base<engine::ScreenEdgeIndicatorRenderer>();
    RegisterFormationTypes(registry);
    RegisterTutorialTypes(registry);
    OcTradeTent::RegisterType(registry);
    UiBallistaLevelView::RegisterType(registry);
    UiChestReward::RegisterType(registry);
    UiMissionActiveView::RegisterType(registry);
    UiMissionDoneView::RegisterType(registry);
    UiMissionsView::RegisterType(registry);
    UiOfferResourcesButtonView::RegisterType(registry);
}

} // namespace game
