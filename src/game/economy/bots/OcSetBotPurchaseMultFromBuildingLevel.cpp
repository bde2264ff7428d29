/*
 * Gives trading bots a purchase multiplier that follows the level of a building. LoadBuildingData
 * copies the target's rows out of the houses table, and Apply picks the row for a level and passes
 * it to the bot's CcTrader.
 */
#include "game/economy/bots/OcSetBotPurchaseMultFromBuildingLevel.h"

#include "game/buildings/components/BuildingView.h"
#include "game/characters/CharacterView.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/HousesData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/economy/production/ProductionHelpers.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

void OcSetBotPurchaseMultFromBuildingLevel::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<OcSetBotPurchaseMultFromBuildingLevel>("OcSetBotPurchaseMultFromBuildingLevel")
        .Field("targetBuildingView", &OcSetBotPurchaseMultFromBuildingLevel::targetBuildingView);
}

// False covers three cases alike: no config, no table, no rows under this id. The member is
// written only on success.
bool OcSetBotPurchaseMultFromBuildingLevel::LoadBuildingData(const std::string &buildingId) {
    HousesData *table = Config() != nullptr ? Config()->GetHousesTableData() : nullptr;
    if (table == nullptr)
        return false;
    const auto &rows = table->GetBotPurchaseMult();
    auto found = rows.find(buildingId);
    if (found == rows.end())
        return false;
    _botPurchaseMultByBuildingLevel = found->second;
    return true;
}

void OcSetBotPurchaseMultFromBuildingLevel::AddRecord() {
    Entity()->AddSetBotPurchaseMultFromBuildingLevel(this);
}

void OcSetBotPurchaseMultFromBuildingLevel::Apply(CharacterView &bot, int32_t level) {
    const float *mult = RowForLevel(_botPurchaseMultByBuildingLevel, level);
    CcTrader *trader = bot.GetComponent<CcTrader>();
    // Both parts are needed: a bot without a CcTrader is skipped, and without a row the trader
    // keeps its present multiplier.
    if (mult != nullptr && trader != nullptr)
        trader->SetPurchaseMult(*mult);
}

} // namespace game
