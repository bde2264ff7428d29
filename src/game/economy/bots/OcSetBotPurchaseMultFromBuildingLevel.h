#pragma once
// Sets the purchase multiplier of a building's market customers: the houses
// table's PurchaseMult of row min(level, n).

#include "game/economy/bots/OcSetBotByBuildingLevelBase.h"

#include <vector>

namespace game {

class OcSetBotPurchaseMultFromBuildingLevel : public OcSetBotByBuildingLevelBase {
public:
    static void RegisterType(engine::TypeRegistry &registry);

protected:
    bool LoadBuildingData(const std::string &buildingId) override;
    void AddRecord() override;
    void Apply(CharacterView &bot, int32_t level) override;
    const char *ClassName() const override { return "OcSetBotPurchaseMultFromBuildingLevel"; }

private:
    std::vector<float> _botPurchaseMultByBuildingLevel;
};

} // namespace game
