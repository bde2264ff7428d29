/*
 * Checks that a level lookup returns the entry with that key or, failing that, the one with the
 * greatest key below it, and that it returns null and logs an error when there is neither.
 */
#include "game/buildings/upgrades/CharacterUpgradeData.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace {

struct LookupCase {
    const char *name;
    std::vector<int32_t> keys;
    int32_t level;
    std::optional<int32_t> key; // the entry expected, none for no entry
};

void PrintTo(const LookupCase &row, std::ostream *out) {
    *out << row.name;
}

class ForgeLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(ForgeLookup, TakesTheKeyOfTheLevelOrTheLastBelowIt) {
    const LookupCase &row = GetParam();
    game::CharacterUpgradeData table;
    table.SetIdentity("Game/Characters/KnightUpgrade", "KnightUpgrade");
    std::map<int32_t, game::CharacterUpgradeParameters> levels;
    // Each entry carries its own key as its damage modifier, so the value found tells which entry
    // was picked.
    for (int32_t key : row.keys)
        levels[key].damageModifier = static_cast<float>(key);
    table.SetResourceLevels(levels);

    engine::LogCapture log;
    const game::CharacterUpgradeParameters *found = table.GetForLevels(row.level);
    if (row.key) {
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->damageModifier, static_cast<float>(*row.key));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    } else {
        EXPECT_EQ(found, nullptr);
        // The text can name key 0 outright because both rows without a result ask for level 0. The
        // table's name comes from SetIdentity() above.
        EXPECT_TRUE(
            log.Contains("[CharacterUpgradeData] GetForLevels error no step at or below key 0 in KnightUpgrade"));
    }
}

// With keys 0, 1 and 2, level 5 falls back to 2; with keys 1 and 2, level 0 has nothing at or
// below it and gives null.
INSTANTIATE_TEST_SUITE_P(Keys, ForgeLookup,
                         testing::Values(LookupCase{"level 0 of 0..2", {0, 1, 2}, 0, 0},
                                         LookupCase{"level 1 of 0..2", {0, 1, 2}, 1, 1},
                                         LookupCase{"level 5 of 0..2 has no key 3", {0, 1, 2}, 5, 2},
                                         LookupCase{"level 5 of 1..3", {1, 2, 3}, 5, 3},
                                         LookupCase{"empty table", {}, 0, std::nullopt},
                                         LookupCase{"no key at or below", {1, 2}, 0, std::nullopt}),
                         [](const testing::TestParamInfo<LookupCase> &info) {
                             std::string name = info.param.name;
                             for (char &c : name) {
                                 // GoogleTest allows only letters, digits and underscores in these
                                 // names, so "level 0 of 0..2" becomes "level_0_of_0__2". The cast
                                 // matters because isalnum is undefined for negative char values.
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

} // namespace
