/*
 * Passes the type registry to the RegisterType of each worker-bot component, so the names content
 * uses for a type and its fields stay beside the component that owns them. The list covers the
 * spawners placed on buildings, the setters driven by building level and the components carried by
 * the bots themselves.
 */
#include "game/economy/bots/BotTypes.h"

#include "game/buildings/components/BuildingView.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/production/OcResourceConverter.h"
#include "game/screens/common/UiWorldCanvasViews.h"

#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

#include "game/economy/bots/CcResourceHarvest.h"
#include "game/economy/bots/OcProductionResourcesBot.h"
#include "game/economy/bots/OcProductionSellerBot.h"
#include "game/economy/bots/OcProductionTraderBot.h"
#include "game/economy/bots/OcProductionTransporterBot.h"
#include "game/economy/bots/OcSetBotAllowedResourcesFromBuildingLevel.h"
#include "game/economy/bots/OcSetBotDamageFromBuildingLevel.h"
#include "game/economy/bots/OcSetBotPurchaseMultFromBuildingLevel.h"

namespace game {

void RegisterBotTypes(engine::TypeRegistry &registry) {
    OcProductionResourcesBot::RegisterType(registry);
    OcProductionSellerBot::RegisterType(registry);
    OcProductionTraderBot::RegisterType(registry);
    OcProductionTransporterBot::RegisterType(registry);
    OcSetBotAllowedResourcesFromBuildingLevel::RegisterType(registry);
    OcSetBotDamageFromBuildingLevel::RegisterType(registry);
    OcSetBotPurchaseMultFromBuildingLevel::RegisterType(registry);
    CcResourceHarvest::RegisterType(registry);
    // This component's header is ObjectComponents.h, not one of this folder. A new component needs
    // its own line in this list, since nothing here finds types by itself.
    CcResourceTransporter::RegisterType(registry);
    CcSeller::RegisterType(registry);
    CcTrader::RegisterType(registry);
}

} // namespace game
