#pragma once
// The player-levels table: experience per level and the rows shown at a
// level-up.

#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/quorvel/FieldTable.h"

#include <string>
#include <vector>

namespace game {

struct LevelsConfigScheme {
    std::string XPLevels; // experience of the level, as decimal text
    int32_t LevelUpgrades = 0;
    std::string Icon;
    std::string CaptionLoc;

    static const quorvel::FieldTable<LevelsConfigScheme> &Fields();
};

class LevelsConfig : public quorvel::DataContainerBase {
public:
    std::vector<LevelsConfigScheme> LevelsConfigData;
    // 0, then the experience each level needs, in row order.
    std::vector<int32_t> XpLevels;

    // Rebuilds XpLevels; rows whose cell is blank or no integer are skipped.
    void ApplyData();
    // Reused list: valid until the next call.
    const std::vector<LevelsConfigScheme> &GetDataByLevel(int32_t level);

    std::vector<const quorvel::RowListField *> RowLists() const override;
    void ExportToJson();
    void ImportDataComplete() override;

private:
    std::vector<LevelsConfigScheme> _dataByLevel;
};

} // namespace game
