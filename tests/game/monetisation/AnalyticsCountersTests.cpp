/*
 * Checks the count of ads shown that is kept in the preferences for each placement. The tests
 * raise a counter and read it back through an in-memory store, through a file that is closed and
 * reopened, and at the largest value an int can hold.
 */
#include "game/monetisation/AnalyticsCounters.h"

#include "game/monetisation/AdPlacement.h"

#include "engine/prefs/MemoryPreferences.h"
#include "platform/FilePreferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

using game::AdPlacement;
using game::AnalyticsCounters;

TEST(AnalyticsCounters, AFreshCounterReadsOneAfterOneRaiseAndIsSavedAtOnce) {
    engine::MemoryPreferences preferences;
    EXPECT_EQ(AnalyticsCounters::GetAdShowCount(preferences, AdPlacement::AdRewardedRewardScreen), 0);
    AnalyticsCounters::IncrementAdShowCount(preferences, AdPlacement::AdRewardedRewardScreen);
    EXPECT_EQ(AnalyticsCounters::GetAdShowCount(preferences, AdPlacement::AdRewardedRewardScreen), 1);
    EXPECT_EQ(preferences.GetInt("ad_rewarded_reward_screen"), 1) << "keyed by the placement name itself";
    // One raise causes exactly one save, so the count does not depend on a later save by someone
    // else.
    EXPECT_EQ(preferences.SaveCount(), 1);
    EXPECT_EQ(AnalyticsCounters::GetAdShowCount(preferences, AdPlacement::AdRewardedBallistaRefresh), 0)
        << "each placement counts on its own";
}

TEST(AnalyticsCounters, TheCountOutlastsAReloadOfThePreferences) {
    // A random suffix keeps test runs from sharing a folder and finding each other's counts.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("castle-counters-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "prefs.json").string();
    {
        engine::FilePreferences preferences(path);
        AnalyticsCounters::IncrementAdShowCount(preferences, AdPlacement::AdRewardedUpgradeBuildingLevel);
    }
    {
        // The first store is gone by now, so this raise can reach 2 only by reading the 1 back
        // from the file.
        engine::FilePreferences preferences(path);
        AnalyticsCounters::IncrementAdShowCount(preferences, AdPlacement::AdRewardedUpgradeBuildingLevel);
    }
    engine::FilePreferences reloaded(path);
    EXPECT_EQ(AnalyticsCounters::GetAdShowCount(reloaded, AdPlacement::AdRewardedUpgradeBuildingLevel), 2);
    std::error_code error;
    // With an error code the removal does not throw, so a failed clean-up cannot fail the test.
    std::filesystem::remove_all(folder, error);
}

TEST(AnalyticsCounters, ACounterAtTheTopDoesNotWrapNegative) {
    engine::MemoryPreferences preferences;
    // This is the largest 32-bit signed value; one more would overflow, so the raise must leave it
    // as it is.
    preferences.SetInt(AdPlacement::AdRewardedUpgradesAddGold, 2147483647);
    AnalyticsCounters::IncrementAdShowCount(preferences, AdPlacement::AdRewardedUpgradesAddGold);
    EXPECT_EQ(AnalyticsCounters::GetAdShowCount(preferences, AdPlacement::AdRewardedUpgradesAddGold), 2147483647);
}

} // namespace
