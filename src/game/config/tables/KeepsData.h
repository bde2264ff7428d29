#pragma once
// The keeps table: per building level, the damage its harvester bots deal to
// collectable objects and the currency they may collect from that level on.

#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/quorvel/FieldTable.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

// One level of one building: the building's k-th row describes level k.
struct KeepsScheme {
    std::string BuildingID;
    float ObjDamage = 0.0f;
    std::string AllowedResAdd;

    static const quorvel::FieldTable<KeepsScheme> &Fields();
};

class KeepsData : public quorvel::DataContainerBase {
public:
    std::vector<KeepsScheme> KeepsTableData;

    // Drops rows without a building and both derived maps.
    void ApplyData();

    // Building id to one value per row of that building, in table order.
    // Built on first request; the same map and lists until ApplyData.
    const std::map<std::string, std::vector<float>> &GetBotDamageData();
    // Empty cells included.
    const std::map<std::string, std::vector<std::string>> &GetBotAllowedResources();

    std::vector<const quorvel::RowListField *> RowLists() const override;
    void ImportDataComplete() override;

private:
    void ClearEmptyBuilding();

    std::unique_ptr<std::map<std::string, std::vector<float>>> _botDamageDataCache;
    std::unique_ptr<std::map<std::string, std::vector<std::string>>> _botAllowedResourcesCache;
};

} // namespace game
