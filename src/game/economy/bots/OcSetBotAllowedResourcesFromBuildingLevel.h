#pragma once
// Gives the harvesters of a building the currencies they may collect: the
// keeps table's AllowedResAdd of the first min(level, n) rows, each once.

#include "game/economy/bots/OcSetBotByBuildingLevelBase.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class OcSetBotAllowedResourcesFromBuildingLevel : public OcSetBotByBuildingLevelBase {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // The list every harvester of the building holds; refilled in place on a new level.
    const std::shared_ptr<std::vector<std::string>> &AllowedResources() const { return _botAllowedResourcesByLevel; }

protected:
    bool LoadBuildingData(const std::string &buildingId) override;
    void AddRecord() override;
    void Apply(CharacterView &bot, int32_t level) override;
    const char *ClassName() const override { return "OcSetBotAllowedResourcesFromBuildingLevel"; }

private:
    void RebuildForLevel(int32_t level);

    std::vector<std::string> _botAllowedResources; // one per row of the building
    std::shared_ptr<std::vector<std::string>> _botAllowedResourcesByLevel =
        std::make_shared<std::vector<std::string>>();
    int32_t _lastLevelAllowedResources = 0;
};

} // namespace game
