#pragma once
// The islands table: one row per island level, in level order, with the
// island's scene, its castle on the map, the battle rewards by stars and the
// enemies' strength.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/quorvel/FieldTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class GameConfig;

struct IslandsScheme {
    int32_t IslandId = 0;
    std::string IslandScene; // empty for a row without a scene
    std::string CastleIcon;
    bool IsHard = false;
    std::string RewardCurrency1;
    int32_t RC1_Stars_0 = 0;
    int32_t RC1_Stars_1 = 0;
    int32_t RC1_Stars_2 = 0;
    int32_t RC1_Stars_3 = 0;
    std::string RewardCurrency2;
    int32_t RC2_Stars_0 = 0;
    int32_t RC2_Stars_1 = 0;
    int32_t RC2_Stars_2 = 0;
    int32_t RC2_Stars_3 = 0;
    std::string RewardCurrency3;
    int32_t RC3_Stars_0 = 0;
    int32_t RC3_Stars_1 = 0;
    int32_t RC3_Stars_2 = 0;
    int32_t RC3_Stars_3 = 0;
    float EnemyHPMultiplier = 0.0f;     // 0 or less means 1
    float EnemyAttackMultiplier = 0.0f; // 0 or less means 1
    int32_t ForceRemoveUnits = 0;

    static const quorvel::FieldTable<IslandsScheme> &Fields();
};

class IslandsData : public quorvel::DataContainerBase {
public:
    std::vector<IslandsScheme> TableData;
    // The scene of every row that has one, in row order; a row without a
    // scene shifts the later scenes against the row positions.
    std::vector<std::string> SceneOrder;

    // Where reward currencies are resolved; the settings hub binds itself.
    void BindConfig(GameConfig &config) { _config = &config; }

    void ApplyData();
    void ExportToJson();

    // Lookups by 0-based level index. Past the table, and for a negative
    // index, they give the defaults: "", false, 1, 1, 0, nothing.
    std::string GetCastleIcon(int32_t index) const;
    bool GetCastleIsHard(int32_t index) const;
    float GetEnemyAttackMultiplier(int32_t levelIndex) const;
    float GetEnemyHpMultiplier(int32_t levelIndex) const;
    int32_t GetForceRemoveUnits(int32_t levelIndex) const;
    const IslandsScheme *GetSchemeByIndex(int32_t index) const;
    // A new list of live amounts; past the table the last row's rewards; an
    // empty table gives an empty list and an error.
    std::vector<CurrencyAmountPtr> GetRewardByStarsCount(int32_t index, int32_t starsCount);

    std::vector<const quorvel::RowListField *> RowLists() const override;
    void ImportDataComplete() override;

private:
    GameConfig *Config() const;

    GameConfig *_config = nullptr;
};

} // namespace game
