/*
 * Turns the building's keeps rows into the list of currencies its harvesters may collect. The rows
 * are copied once while the base class initialises; Apply then rebuilds the list when the level
 * differs from the last one and hands each harvester the same shared vector.
 */
#include "game/economy/bots/OcSetBotAllowedResourcesFromBuildingLevel.h"

#include "game/buildings/components/BuildingView.h"
#include "game/characters/CharacterView.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/KeepsData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/economy/bots/CcResourceHarvest.h"

#include "engine/scene/TypeRegistry.h"

#include <algorithm>

namespace game {

void OcSetBotAllowedResourcesFromBuildingLevel::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<OcSetBotAllowedResourcesFromBuildingLevel>("OcSetBotAllowedResourcesFromBuildingLevel")
        .Field("targetBuildingView", &OcSetBotAllowedResourcesFromBuildingLevel::targetBuildingView);
}

// Returning false makes the base Init log an error and drop its subscriptions.
bool OcSetBotAllowedResourcesFromBuildingLevel::LoadBuildingData(const std::string &buildingId) {
    KeepsData *table = Config() != nullptr ? Config()->GetKeepsTableData() : nullptr;
    if (table == nullptr)
        return false;
    const auto &rows = table->GetBotAllowedResources();
    auto found = rows.find(buildingId);
    if (found == rows.end())
        return false;
    _botAllowedResources = found->second;
    return true;
}

void OcSetBotAllowedResourcesFromBuildingLevel::AddRecord() {
    Entity()->AddSetBotAllowedResourcesFromBuildingLevel(this);
}

void OcSetBotAllowedResourcesFromBuildingLevel::Apply(CharacterView &bot, int32_t level) {
    // Several bots at one level share a single rebuild. The remembered level starts at 0, which
    // matches the initially empty list.
    if (level != _lastLevelAllowedResources)
        RebuildForLevel(level);
    if (auto *harvest = bot.GetComponent<CcResourceHarvest>())
        harvest->SetAllowedResources(_botAllowedResourcesByLevel);
}

void OcSetBotAllowedResourcesFromBuildingLevel::RebuildForLevel(int32_t level) {
    // The vector is changed in place, never replaced, because harvesters already hold the shared
    // pointer.
    std::vector<std::string> &list = *_botAllowedResourcesByLevel;
    list.clear();
    const auto rows = static_cast<int32_t>(_botAllowedResources.size());
    // The level is clamped to 0..rows. With rows "a", "b", "a", "c", level 3 gives a, b and level
    // 9 gives a, b, c.
    for (int32_t i = 0; i < std::min(std::max(level, 0), rows); ++i) {
        const std::string &id = _botAllowedResources[static_cast<size_t>(i)];
        // An empty cell names no currency.
        if (!id.empty() && std::find(list.begin(), list.end(), id) == list.end())
            list.push_back(id);
    }
    _lastLevelAllowedResources = level;
}

} // namespace game
