/*
 * Checks a play-time counter that starts with the level start signal, publishes each counted
 * second and stores the total as text in the preferences. Tests put any stored text in place
 * first, then call Start, LevelStart and Seconds, and compare the published list with the stored
 * string. Pausing, quitting, travel levels and disposal must each keep seconds from counting.
 */
#include "LevelFixture.h"

#include "game/core/level/TimerMainLevelController.h"

#include "engine/prefs/MemoryPreferences.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace level_test {
namespace {

// Has to equal the key the timer itself uses, or the stored values would never reach it.
constexpr const char *kKey = "TimePassedSeconds";

class TimerFixture : public LevelFixture, public ::testing::Test {
protected:
    void Start() {
        timer.Initialize();
        // Subscribes after Initialize, so a value sent out during initialisation would not be in
        // the list.
        timer.OnUpdateTimePassedSeconds().Subscribe([this](int64_t count) { published.push_back(count); }).AddTo(taps);
    }
    void LevelStart() { bus.Fire(game::SignalLevelStart{1}); }

    engine::MemoryPreferences preferences;
    FakeApplicationState applicationState;
    // Comes after the preferences and the application state because it is constructed from them.
    game::TimerMainLevelController timer{bus, sceneController, applicationState, preferences, scheduler};
    std::vector<int64_t> published;
};

struct StoredRow {
    const char *name;
    std::optional<std::string> stored; // none: the key is missing
    int64_t firstPublished;
    const char *firstStored;

    friend void PrintTo(const StoredRow &row, std::ostream *out) { *out << row.name; }
};

class TimerStartValues : public TimerFixture, public ::testing::WithParamInterface<StoredRow> {};

TEST_P(TimerStartValues, FirstCountedSecondContinuesFromTheStoredCount) {
    if (GetParam().stored)
        preferences.SetString(kKey, *GetParam().stored);
    // The stored text is already in place here, as it would be after an earlier session.
    Start();
    LevelStart();
    Seconds(1.0);
    EXPECT_EQ(published, std::vector<int64_t>{GetParam().firstPublished});
    EXPECT_EQ(timer.TimePassedSeconds(), GetParam().firstPublished);
    EXPECT_EQ(preferences.GetString(kKey), GetParam().firstStored);
}

// Text that is not wholly a number counts as 0, so "12s" leads to 1 and not 13, while surrounding
// spaces are accepted. 9223372036854775808 is one more than a signed 64-bit integer holds and also
// restarts at 0. 4294967296 is 2 to the power 32 and would be lost in a 32-bit count.
INSTANTIATE_TEST_SUITE_P(Stored, TimerStartValues,
                         ::testing::Values(StoredRow{"Count", "1200", 1201, "1201"},
                                           StoredRow{"Missing", std::nullopt, 1, "1"},
                                           StoredRow{"NotANumber", "soon", 1, "1"},
                                           StoredRow{"TrailingText", "12s", 1, "1"}, StoredRow{"Empty", "", 1, "1"},
                                           StoredRow{"Spaces", " 41 ", 42, "42"},
                                           StoredRow{"BeyondSixtyFourBits", "9223372036854775808", 1, "1"},
                                           StoredRow{"LargeCount", "4294967296", 4294967297, "4294967297"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Of the seven seconds that pass, two count: the one right after the level start and the one
// between pause and quitting.
TEST_F(TimerFixture, CountsOnlyFromTheLevelStartAndSkipsPausedOrQuittingSeconds) {
    Start();
    Seconds(2.0);
    EXPECT_TRUE(published.empty()) << "nothing before the level start";

    LevelStart();
    Seconds(1.0);
    applicationState.isPaused = true;
    Seconds(2.0);
    applicationState.isPaused = false;
    Seconds(1.0);
    applicationState.isQuitting = true;
    Seconds(1.0);
    EXPECT_EQ(published, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(preferences.GetString(kKey), "2");
}

TEST_F(TimerFixture, TravelLevelsCountNothing) {
    sceneController.isTravelLevel = true;
    preferences.SetString(kKey, "50");
    Start();
    LevelStart();
    Seconds(3.0);
    EXPECT_TRUE(published.empty());
    // The stored 50 is not even loaded on a travel level, and the check below shows it is not
    // overwritten either.
    EXPECT_EQ(timer.TimePassedSeconds(), 0);
    EXPECT_EQ(preferences.GetString(kKey), "50");
}

TEST_F(TimerFixture, DisposalStopsTheCount) {
    Start();
    LevelStart();
    Seconds(1.0);
    timer.Dispose();
    Seconds(2.0);
    EXPECT_EQ(published, std::vector<int64_t>{1});
}

} // namespace
} // namespace level_test
