#pragma once
// Sets the damage the bots of a building deal to collectables: the keeps
// table's ObjDamage of row min(level, n).

#include "game/economy/bots/OcSetBotByBuildingLevelBase.h"

#include <vector>

namespace game {

class OcSetBotDamageFromBuildingLevel : public OcSetBotByBuildingLevelBase {
public:
    static void RegisterType(engine::TypeRegistry &registry);

protected:
    bool LoadBuildingData(const std::string &buildingId) override;
    void AddRecord() override;
    void Apply(CharacterView &bot, int32_t level) override;
    const char *ClassName() const override { return "OcSetBotDamageFromBuildingLevel"; }

private:
    std::vector<float> _botDamageDataByBuildingLevel;
};

} // namespace game
