/*
 * Gathers the registration of building-related content types in a single call, so a registry
 * passed through it knows the views, zones and combat parts together. Most types describe
 * themselves through their own RegisterType, and two groups are handed to shared functions.
 */
#include "game/buildings/components/BuildingComponentTypes.h"

#include "game/buildings/components/BuildingDestroyHelper.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/LevelView.h"
#include "game/buildings/components/NeedAddAnimationEventHandler.h"
#include "game/buildings/components/OcComponentTypes.h"
#include "game/buildings/components/ProductionZone.h"
#include "game/buildings/components/SplineHelper.h"
#include "game/buildings/zones/AutoStartBattleTriggerZone.h"
#include "game/buildings/zones/CompleteLevelTriggerZone.h"
#include "game/buildings/zones/CurrenciesDropTriggerZone.h"
#include "game/buildings/zones/LootDropTriggerZone.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/buildings/zones/OcUpgradeTrigger.h"
#include "game/buildings/zones/StartBattleTriggerZone.h"
#include "game/buildings/zones/ZoneTypes.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

// Works only on the given registry and keeps nothing itself. A new building component must be
// added here, or to one of the group functions called here, to be registered by this call.
void RegisterBuildingComponentTypes(engine::TypeRegistry &registry) {
    LevelView::RegisterType(registry);
    BuildingView::RegisterType(registry);
    ProductionZone::RegisterType(registry);
    // Registered directly with a name and no fields: it is a marker. BuildingView looks for it
    // under its look to decide which animators get an animation helper.
    registry.Type<NeedAddAnimationEventHandler>("NeedAddAnimationEventHandler");
    BuildingDestroyHelper::RegisterType(registry);
    SplineHelper::RegisterType(registry);
    RegisterZoneTypes(registry);
    OcUpgradeTrigger::RegisterType(registry);
    OcBuildTrigger::RegisterType(registry);
    RegisterOcComponentTypes(registry);
    StartBattleTriggerZone::RegisterType(registry);
    AutoStartBattleTriggerZone::RegisterType(registry);
    CompleteLevelTriggerZone::RegisterType(registry);
    CurrenciesDropTriggerZone::RegisterType(registry);
    LootDropTriggerZone::RegisterType(registry);
}

} // namespace game
