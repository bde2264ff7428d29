// Ad timings from the ads table or the remote overlay that no timer can use.

#include "game/config/tables/AdConfig.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/IConfigResources.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Serves the test's own AdConfig as the ads table and nothing for other paths, so what GameConfig
// applies can be read straight from that object. It keeps a reference, so the AdConfig must
// outlive it.
class OneTable final : public game::IConfigResources {
public:
    explicit OneTable(game::AdConfig &ads) : _ads(ads) {}
    std::optional<std::string> LoadText(const std::string &) override { return std::nullopt; }
    engine::Asset *Load(const std::string &path) override {
        return path == game::GameConfig::PathAdsData ? &_ads : nullptr;
    }
    std::vector<engine::Asset *> LoadAll(const std::string &) override { return {}; }
    bool IsAlive(const engine::Asset *) const override { return true; }
    std::vector<game::CharacterTemplateInfo> LoadCharacterTemplates(const std::string &) override { return {}; }
    std::vector<game::NamedSprite> LoadSprites(const std::string &) override { return {}; }
    engine::SceneObject *Instantiate(const engine::Template *) override { return nullptr; }

private:
    game::AdConfig &_ads;
};

// One table row to apply and the timing it should leave behind. The value is text, as in the
// table, and must not be empty because the test looks at its first character.
struct TimingRow {
    const char *name;
    const char *key;
    const char *value;
    game::ETableTextOrigin origin;
    float expected;

    // Makes a failure show the row's name instead of the raw bytes of the struct.
    friend void PrintTo(const TimingRow &row, std::ostream *out) { *out << row.name; }
};

// A key other than the first three falls through to DelayRewardShow, so a new timing needs its own
// branch here before a row can use it.
float Timing(const game::AdConfig &ads, const std::string &key) {
    if (key == "adEventDelayTime")
        return ads.AdEventDelayTime();
    if (key == "adEventInactivityTime")
        return ads.AdEventInactivityTime();
    if (key == "delayInterstitialShow")
        return ads.DelayInterstitialShow();
    return ads.DelayRewardShow();
}

class AdTimings : public ::testing::TestWithParam<TimingRow> {};

TEST_P(AdTimings, ANegativeTimingIsLoggedWithItsKeyAndTakesItsDefault) {
    game::AdConfig ads;
    OneTable resources(ads);
    game::GameConfig config;
    config.SetResources(&resources);
    engine::LogCapture log;
    // Builds a two-row JSON table, for example adEventDelayTime "-5" followed by
    // rw_chest_cooldown_time "33". The second row is there to show that a bad timing neither stops
    // the table nor makes the call return false.
    const std::string rows = std::string(R"([{"Key": ")") + GetParam().key + R"(", "Value": ")" + GetParam().value +
                             R"("}, {"Key": "rw_chest_cooldown_time", "Value": "33"}])";
    ASSERT_TRUE(config.ApplyAdConfigData(rows, GetParam().origin));
    EXPECT_EQ(Timing(ads, GetParam().key), GetParam().expected);
    EXPECT_EQ(ads.RwChestCooldownTime(), 33) << "the other rows still apply";
    // A leading minus marks the row as bad: "-0.5" must log one error, while "0" and "300" must
    // log none.
    const bool isBad = std::string(GetParam().value).front() == '-';
    ASSERT_EQ(log.Count(engine::LogLevel::Error), isBad ? 1u : 0u);
    if (isBad) {
        EXPECT_TRUE(log.Contains(GetParam().key));
    }
}

using Origin = game::ETableTextOrigin;
// Negative rows expect the field's default: 120, 90, 1 and 1. Zero stays 0 although that field's
// default is 1, which puts the limit below zero and not at it, and 300 shows that a value above
// the default is kept.
INSTANTIATE_TEST_SUITE_P(
    Rows, AdTimings,
    ::testing::Values(TimingRow{"NegativeEventDelay", "adEventDelayTime", "-5", Origin::Local, 120.0f},
                      TimingRow{"NegativeInactivityRemotely", "adEventInactivityTime", "-0.5", Origin::Remote, 90.0f},
                      TimingRow{"NegativeInterstitialDelay", "delayInterstitialShow", "-1", Origin::Local, 1.0f},
                      TimingRow{"NegativeRewardDelayRemotely", "delayRewardShow", "-5", Origin::Remote, 1.0f},
                      TimingRow{"ZeroIsAUsableDelay", "delayRewardShow", "0", Origin::Local, 0.0f},
                      TimingRow{"ALongerDelay", "adEventDelayTime", "300", Origin::Remote, 300.0f}),
    [](const auto &info) { return std::string(info.param.name); });

// Writes the values straight into the fields, past the text table, and calls the check itself.
// Neither value is caught by a plain "less than zero" test: every ordering comparison with NaN is
// false, and positive infinity is greater than zero.
TEST(AdTimingsNotFinite, ANaNOrInfiniteTimingIsLoggedWithItsKeyAndTakesItsDefault) {
    game::AdConfig ads;
    const auto &fields = game::AdConfig::Settings();
    fields.Set(ads, static_cast<size_t>(fields.Find("adEventDelayTime")),
               quorvel::CellValue(std::numeric_limits<float>::quiet_NaN()));
    fields.Set(ads, static_cast<size_t>(fields.Find("delayInterstitialShow")),
               quorvel::CellValue(std::numeric_limits<float>::infinity()));
    // Capturing starts after the fields are set, so the two errors counted below come from
    // ResetInvalidTimings.
    engine::LogCapture log;
    ads.ResetInvalidTimings();
    EXPECT_EQ(ads.AdEventDelayTime(), 120.0f);
    EXPECT_EQ(ads.DelayInterstitialShow(), 1.0f);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("adEventDelayTime"));
    EXPECT_TRUE(log.Contains("delayInterstitialShow"));
}

} // namespace
