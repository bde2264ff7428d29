/*
 * Holds the customer rows for each building level and the bots delivered for them. Init registers
 * the component and checks the tent list; afterwards AddBot records each bot and passes it on to
 * whoever follows OnAddBot.
 */
#include "game/economy/bots/OcProductionTraderBot.h"

#include "game/characters/CharacterView.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/economy/production/ProductionHelpers.h"

#include "engine/kernel/Log.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void OcProductionTraderBot::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<ProductionTraderBotData>("ProductionTraderBotData")
        .Field("character", &ProductionTraderBotData::character)
        .Field("spawnPoint", &ProductionTraderBotData::spawnPoint);
    registry.Type<ProductionTraderBotLevelData>("ProductionTraderBotLevelData")
        .Field("productionTraderBotData", &ProductionTraderBotLevelData::productionTraderBotData);
    registry.Type<OcProductionTraderBot>("OcProductionTraderBot")
        .Field("productionTraderBotLevelData", &OcProductionTraderBot::productionTraderBotLevelData)
        .Field("tradeTents", &OcProductionTraderBot::tradeTents);
}

void OcProductionTraderBot::Init() {
    Entity()->AddProductionTraderBot(this);
    // An empty entry is reported but stays in the list, so code that walks tradeTents must still
    // test each reference.
    for (const engine::ObjectRef<OcTradeTent> &tent : tradeTents) {
        if (tent.Get() == nullptr)
            engine::Log::Error("", "OcProductionTraderBot error data : need set trade tent " + ObjectName());
    }
}

// Levels past the last row reuse it: with 2 rows, level 5 returns row 2.
const ProductionTraderBotLevelData *OcProductionTraderBot::GetProductionTraderBotLevelData(int32_t level) const {
    return RowForLevel(productionTraderBotLevelData, level);
}

// Stored first and published second, so that subscribers find the bot in GetBots.
void OcProductionTraderBot::AddBot(CharacterView &bot) {
    _bots.Add(engine::ObjectRef<CharacterView>(&bot));
    _onAddBot.OnNext(&bot);
}

} // namespace game
