#pragma once
// The ballista table: row k describes ballista level k.

#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/quorvel/FieldTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct BallistaScheme {
    int32_t BallistaReqXP = 0; // the thresholds add up over the levels
    int32_t BallistaXPAdd = 0;
    int32_t BallistaAttackValue = 0;
    int32_t BallistaShotsNum = 0;
    int32_t BulletsCount = 0;
    int32_t Scatter = 0;
    float SplashRange = 0.0f;
    std::string BallistaAttackType;
    std::string BallistaSkin;

    static const quorvel::FieldTable<BallistaScheme> &Fields();
};

class BallistaData : public quorvel::DataContainerBase {
public:
    std::vector<BallistaScheme> BallistaTableData;

    // The row of a level from 1; beyond the table the last row, below 1 the
    // first; nothing, with an error, when the table is empty.
    const BallistaScheme *GetDataByLevel(int32_t level) const;
    void ExportToJson();

    std::vector<const quorvel::RowListField *> RowLists() const override;
    void ImportDataComplete() override { ExportToJson(); }
};

} // namespace game
