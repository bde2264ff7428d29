// Counters raised from saved values stop at the top instead of overflowing.

#include "game/core/save/SavedCounter.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace game {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

struct CounterRow {
    const char *field;
    int32_t saved;
    int32_t amount;
    int32_t expected;
    bool isWarned;
};

// GoogleTest finds this function by argument-dependent lookup, so a failing row is shown as
// "LaunchCount 3 + 1" instead of the raw bytes of the struct.
void PrintTo(const CounterRow &row, std::ostream *out) {
    *out << row.field << " " << row.saved << " + " << row.amount;
}

class SavedCounter : public ::testing::TestWithParam<CounterRow> {};

TEST_P(SavedCounter, RaisesAndStopsAtTheTopWithOneWarningNamingTheField) {
    const CounterRow &row = GetParam();
    engine::LogCapture log;
    int32_t counter = row.saved;
    RaiseSavedCounter(counter, row.amount, row.field);
    EXPECT_EQ(counter, row.expected);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), row.isWarned ? 1u : 0u);
    if (row.isWarned) {
        EXPECT_TRUE(log.Contains(std::string("[SavedCounter] ") + row.field));
    }
}

// Reaching the top exactly is no overflow: kMax - 1 raised by 1 gives kMax without a warning,
// while kMax - 2 raised by 5 would pass the top by 3, so it stops at kMax and warns. A negative
// amount changes nothing and stays silent, as 10 raised by -1 remains 10. The index in the test
// name is needed because LaunchCount occurs three times and GoogleTest wants unique names.
INSTANTIATE_TEST_SUITE_P(Rows, SavedCounter,
                         ::testing::Values(CounterRow{"LaunchCount", 3, 1, 4, false},
                                           CounterRow{"LaunchCount", kMax - 1, 1, kMax, false},
                                           CounterRow{"LaunchCount", kMax, 1, kMax, true},
                                           CounterRow{"MissionBattleWinCount", kMax - 2, 5, kMax, true},
                                           CounterRow{"UiOfferActivateCount", -4, 1, -3, false},
                                           CounterRow{"PlayerLevel", 10, -1, 10, false},
                                           CounterRow{"LevelPlayerVirtual", 0, kMax, kMax, false}),
                         [](const auto &info) { return std::to_string(info.index) + "_" + info.param.field; });

} // namespace
} // namespace game
