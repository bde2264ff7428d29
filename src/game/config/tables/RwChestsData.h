#pragma once
// The reward chest table: the chests a chest spot shows, in order. Its
// lookups belong to the chest spots.

#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/quorvel/FieldTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct RwChestScheme {
    std::string RWChestID;
    std::string Currency;
    int32_t Amount = 0;
    std::string Model;
    std::string Icon;
    std::string Caption;
    bool DropOnTheGround = false;

    static const quorvel::FieldTable<RwChestScheme> &Fields();
};

class RwChestsData : public quorvel::DataContainerBase {
public:
    std::vector<RwChestScheme> RwChestsTableData;

    std::vector<const quorvel::RowListField *> RowLists() const override;
    void ImportDataComplete() override;
};

} // namespace game
