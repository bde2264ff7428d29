/*
 * Gives bots their damage value from rows keyed by building id. LoadBuildingData copies the
 * target's rows into the component once, and Apply later reads them for each bot and level the
 * base passes in, without going back to the table.
 */
#include "game/economy/bots/OcSetBotDamageFromBuildingLevel.h"

#include "game/buildings/components/BuildingView.h"
#include "game/characters/CharacterView.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/KeepsData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/economy/production/ProductionHelpers.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

void OcSetBotDamageFromBuildingLevel::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<OcSetBotDamageFromBuildingLevel>("OcSetBotDamageFromBuildingLevel")
        .Field("targetBuildingView", &OcSetBotDamageFromBuildingLevel::targetBuildingView);
}

// A missing config, a missing table and an unknown id all give false, and the rows held so far
// stay untouched.
bool OcSetBotDamageFromBuildingLevel::LoadBuildingData(const std::string &buildingId) {
    KeepsData *table = Config() != nullptr ? Config()->GetKeepsTableData() : nullptr;
    if (table == nullptr)
        return false;
    const auto &rows = table->GetBotDamageData();
    auto found = rows.find(buildingId);
    if (found == rows.end())
        return false;
    _botDamageDataByBuildingLevel = found->second;
    return true;
}

void OcSetBotDamageFromBuildingLevel::AddRecord() {
    Entity()->AddSetBotDamageFromBuildingLevel(this);
}

void OcSetBotDamageFromBuildingLevel::Apply(CharacterView &bot, int32_t level) {
    // With three rows, level 5 reads the third; a null row leaves the bot's damage as it was.
    if (const float *damage = RowForLevel(_botDamageDataByBuildingLevel, level))
        bot.SetDamageObjects(*damage);
}

} // namespace game
