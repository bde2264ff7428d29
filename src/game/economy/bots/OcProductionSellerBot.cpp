/*
 * Holds the building's per-level seller rows and the bots delivered so far, and registers itself
 * with the entity on Init.
 */
#include "game/economy/bots/OcProductionSellerBot.h"

#include "game/characters/CharacterView.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/economy/production/ProductionHelpers.h"

#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void OcProductionSellerBot::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<ProductionSellerBotLevelData>("ProductionSellerBotLevelData")
        .Field("character", &ProductionSellerBotLevelData::character)
        .Field("spawnPoint", &ProductionSellerBotLevelData::spawnPoint);
    registry.Type<OcProductionSellerBot>("OcProductionSellerBot")
        .Field("levelData", &OcProductionSellerBot::levelData)
        .Field("tradeTents", &OcProductionSellerBot::tradeTents);
}

void OcProductionSellerBot::Init() {
    Entity()->AddProductionSellerBot(this);
}

// Unlike GetLevelData, this does not clamp. With 3 rows, level 3 passes (2 < 3) and level 4 fails
// (3 < 3), while GetLevelData(4) still returns row 3.
bool OcProductionSellerBot::HasLevelData(int32_t level) const {
    return level - 1 < static_cast<int32_t>(levelData.size());
}

const ProductionSellerBotLevelData *OcProductionSellerBot::GetLevelData(int32_t level) const {
    return RowForLevel(levelData, level);
}

// Only stores the bot; nothing is announced, as this class is no IBotCreator.
void OcProductionSellerBot::AddBot(CharacterView &bot) {
    _bots.Add(engine::ObjectRef<CharacterView>(&bot));
}

} // namespace game
