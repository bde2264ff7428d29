#pragma once
// The houses table: per building level, the purchase multiplier of its
// trader bots.

#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/quorvel/FieldTable.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

// One level of one building: the building's k-th row describes level k.
struct HousesScheme {
    std::string BuildingID;
    float PurchaseMult = 0.0f;

    static const quorvel::FieldTable<HousesScheme> &Fields();
};

class HousesData : public quorvel::DataContainerBase {
public:
    std::vector<HousesScheme> HousesTableData;

    // Drops rows without a building and the derived map.
    void ApplyData();
    // Building id to one multiplier per row, in table order. Built on first
    // request; the same map and lists until ApplyData.
    const std::map<std::string, std::vector<float>> &GetBotPurchaseMult();

    std::vector<const quorvel::RowListField *> RowLists() const override;
    void ImportDataComplete() override;

private:
    std::unique_ptr<std::map<std::string, std::vector<float>>> _botPurchaseMultDataCache;
};

} // namespace game
