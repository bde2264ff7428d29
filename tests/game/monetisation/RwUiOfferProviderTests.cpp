// The rewarded UI offer's reward: the rounding, smart mode after the current
// mission and the player's level, the default reward and simple mode's walk
// over the table.

#include "../guidance/missions/MissionsFixture.h"

#include "game/config/tables/AdConfig.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/RwUiOfferData.h"
#include "game/core/save/LevelVo.h"
#include "game/core/signals/AppSignals.h"
#include "game/guidance/IMissionsController.h"
#include "game/guidance/missions/MissionGetXResOfTypeY.h"
#include "game/monetisation/RwUiOfferProvider.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace missions_test {
namespace {

// Returns whatever the test last put in the public pointer; null, its starting value, means that
// no mission is running.
class MissionsStandIn final : public game::IMissionsController {
public:
    game::Mission *mission = nullptr;
    game::Mission *CurrentMission() const override { return mission; }
};

// A row made with this alone has a level and its multipliers but no smart currency, which is how
// the fixture gets a level 3 that offers nothing of its own.
game::RwUiOfferScheme Level(int32_t level, float coins, float res, float fixed) {
    game::RwUiOfferScheme row;
    row.LevelNum = level;
    row.LevelRewardMultCoins = coins;
    row.LevelRewardMultRes = res;
    row.LevelRewardMultStatic = fixed;
    return row;
}

// Takes the row by value and fills the smart columns on top of it, so it wraps a Level() call. The
// last argument is the name of a multiplier column as text, not a factor. The caption is derived
// from the currency so that the expected strings show which row was picked.
game::RwUiOfferScheme Smart(game::RwUiOfferScheme row, const std::string &currency, float value,
                            const std::string &mult) {
    row.SRCurrency = currency;
    row.SRValue = value;
    row.SRMult = mult;
    row.SRCaption = "offer_caption_" + currency;
    return row;
}

// The caption prefix differs from the one Smart() writes, so the expected text also tells which
// mode produced the offer.
game::RwUiOfferScheme Simple(const std::string &currency, int32_t amount) {
    game::RwUiOfferScheme row;
    row.Currency = currency;
    row.Amount = amount;
    row.Caption = "simple_" + currency;
    return row;
}

// Holds the provider with two tables that the tests edit in place. Smart tests use the rows set up
// here, while the simple-mode tests replace them. Call Mode() before asking for an offer, since it
// decides which of the two paths is taken.
class RwUiOfferTest : public MissionsFixture {
protected:
    RwUiOfferTest() {
        for (const char *id : {"Wood", "Gold", "Stone"})
            Currency(id, 0, 0);
        // The tables are registered by address, so rows a test assigns later are the ones the
        // provider reads. The provider itself is already built at this point, because member
        // initialisers run before the constructor's body.
        resources.assets[game::GameConfig::PathRwUiOfferData] = &table;
        resources.assets[game::GameConfig::PathAdsData] = &ads;
        gameData.data->LevelMainVo = std::make_shared<game::LevelVo>();
        bus.GetStream<game::SignalSaveGame>().Subscribe([this] { ++saves; }).AddTo(taps);
        // Gold scales with coins, wood with resources; stone has no row.
        table.RwUiOfferTableData = {Smart(Level(1, 1.0f, 2.0f, 1.0f), "Gold", 20.0f, "LevelRewardMultCoins"),
                                    Smart(Level(2, 1.5f, 3.0f, 1.0f), "Wood", 7.0f, "LevelRewardMultRes"),
                                    Level(3, 2.0f, 4.5f, 1.0f)};
    }
    // Loads the settings through the table's own JSON reader instead of setting fields.
    // ASSERT_TRUE returns from this helper only, so after a failed read the calling test still
    // goes on.
    void Mode(bool smart, const std::string &defaultCurrency) {
        std::vector<std::string> errors;
        // The currency is pasted into the JSON unescaped, so it must not contain quotes or
        // backslashes. The asset lookup answers null because these two fields refer to no asset.
        ASSERT_TRUE(ads.ReadJson(R"({"type": "AdConfig", "fields": {"rw_ui_offer_smart_mode_enabled": )" +
                                     std::string(smart ? "true" : "false") +
                                     R"(, "rw_ui_offer_smart_mode_default_currency": ")" + defaultCurrency + "\"}}",
                                 "AdsData.json", [](const std::string &, int32_t) { return nullptr; }, errors))
            << (errors.empty() ? "" : errors.front());
    }
    // A running mission that asks for `count` of `currency`.
    void GatherMission(const std::string &currency, int32_t count) {
        missions.mission =
            &Start(std::make_unique<game::MissionGetXResOfTypeY>(bus, currencies, registryDouble, collectables,
                                                                 gameData, *markers, cameraVisits, scenes.get()),
                   Row(1, "Get_X_ResOfType_Y", std::to_string(count), currency));
    }
    // Refers into the current offer record. SetSavedIndex() swaps that record for a new one, so
    // don't keep the reference across such a call.
    int32_t &SavedIndex() { return gameData.data->LevelMainVo->RwUiOffer->Index; }
    void SetSavedIndex(int32_t index) {
        gameData.data->LevelMainVo->RwUiOffer = std::make_shared<game::RwUiOfferVo>();
        SavedIndex() = index;
    }
    // Folds reward, amount and caption into one string, so a single comparison covers the whole
    // offer. "none []" therefore means that the caption is empty as well as the reward missing.
    static std::string Text(const game::UiOfferDataChest &offer) {
        if (offer.Reward == nullptr)
            return "none [" + offer.Caption + "]";
        return offer.Reward->Id() + " " + std::to_string(offer.Reward->Amount()) + " " + offer.Caption;
    }

    game::RwUiOfferData table;
    game::AdConfig ads;
    MissionsStandIn missions;
    // Declared after missions, which it is built from: members are initialised in the order of
    // their declaration.
    game::RwUiOfferProvider provider{bus, config, missions, playerService, gameData};
    int saves = 0;
};

struct RoundRow {
    float value;
    int32_t expected;
};

// GoogleTest finds this through the argument's namespace, so it has to stay next to the type.
void PrintTo(const RoundRow &row, std::ostream *out) {
    *out << row.value;
}

class RwUiOfferRoundTest : public ::testing::TestWithParam<RoundRow> {};

TEST_P(RwUiOfferRoundTest, AboveTenToFivesHalvesToEvenElseUp) {
    EXPECT_EQ(game::RwUiOfferProvider::RoundAmount(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Amounts, RwUiOfferRoundTest,
                         ::testing::Values(RoundRow{10.0f, 10}, RoundRow{10.2f, 10}, RoundRow{12.5f, 10},
                                           RoundRow{12.6f, 15}, RoundRow{17.5f, 20}, RoundRow{7.1f, 8},
                                           RoundRow{0.0f, 0}, RoundRow{3.0e9f, std::numeric_limits<int32_t>::max()},
                                           RoundRow{std::numeric_limits<float>::infinity(), 0},
                                           RoundRow{std::nanf(""), 0}));

// The value and caption come from the row of the mission's currency, the factor from the row of
// the player's level. At level 2 both are the second row; at level 9 the 7 still comes from there
// but the 4.5 from the third.
TEST_F(RwUiOfferTest, SmartModeTakesTheMissionsCurrencyAndScalesItsTableValueWithTheLevel) {
    Mode(true, "Gold");
    GatherMission("Wood", 10);
    playerService.player.SetLevel(2);
    // 7 x 3 = 21 -> 20; the mission's own 10 does not count.
    EXPECT_EQ(Text(provider.GetUiOfferDataChest()), "Wood 20 offer_caption_Wood");
    // Above every level the last row holds: 7 x 4.5 = 31.5 -> 30.
    playerService.player.SetLevel(9);
    EXPECT_EQ(Text(provider.GetUiOfferDataChest()), "Wood 30 offer_caption_Wood");
}

// The mission pointer stays null, so the currency comes from the settings: 20 x 1.0 = 20.
TEST_F(RwUiOfferTest, SmartModeWithoutAMissionOffersTheDefaultCurrency) {
    Mode(true, "Gold");
    playerService.player.SetLevel(1);
    EXPECT_EQ(Text(provider.GetUiOfferDataChest()), "Gold 20 offer_caption_Gold");
}

TEST_F(RwUiOfferTest, TheDefaultRewardsTwoFailuresAreLoggedAndOfferNothing) {
    Mode(true, "Unknown");
    EXPECT_EQ(Text(provider.GetUiOfferDataChest()), "none []");
    EXPECT_TRUE(log.Contains(
        "[RwUiOfferProvider] GetDefaultUiOfferReward defaultReward parse error currencyId = Unknown; amount = 0"));
    EXPECT_TRUE(log.Contains("RwUiOfferData GetDefaultCurrencyAmountForSmartMode error currencyId Unknown"));

    // Gold is a known currency, so what fails now is the search for the level's row in the emptied
    // table.
    table.RwUiOfferTableData.clear();
    Mode(true, "Gold");
    playerService.player.SetLevel(4);
    EXPECT_EQ(Text(provider.GetUiOfferDataChest()), "none []");
    EXPECT_TRUE(log.Contains("[RwUiOfferProvider] GetDefaultUiOfferReward data not found playerLevel = 4"));
}

// Stone is a registered currency that no smart row names. A running mission does not fall back to
// the default currency, so Gold is not offered in its place.
TEST_F(RwUiOfferTest, ACurrencyWithoutItsRowOffersNothingAndScalesByOne) {
    Mode(true, "Gold");
    GatherMission("Stone", 10);
    const game::UiOfferDataChest offer = provider.GetUiOfferDataChest();
    EXPECT_EQ(Text(offer), "none []");
    EXPECT_EQ(offer.IconChest, nullptr);
    EXPECT_TRUE(log.Contains("RwUiOfferData GetDataBySrCurrency error currencyId Stone not found in data"));
    // With a factor of 1 the 12.6 stays as it is: 2.52 fives round to 3, which is 15.
    EXPECT_EQ(provider.GetSmartRewardAmountByPlayerLevel(12.6f, "Stone"), 15);
    // A huge amount is clamped, never wrapped to a negative one.
    EXPECT_EQ(provider.GetSmartRewardAmountByPlayerLevel(1.0e12f, "Gold"), std::numeric_limits<int32_t>::max());
}

TEST_F(RwUiOfferTest, SimpleModeClampsAnIndexBeyondTheTableAndSkipsAnUnparsableRow) {
    Mode(false, "Gold");
    table.RwUiOfferTableData = {Simple("Wood", 5), Simple("", 3), Simple("Gold", 7)};
    // Three rows end at index 2, so 5 is pulled back to 2, and the corrected index is written to
    // the record and saved once.
    SetSavedIndex(5);
    EXPECT_EQ(Text(provider.GetUiOfferDataChest()), "Gold 7 simple_Gold");
    EXPECT_EQ(SavedIndex(), 2);
    EXPECT_EQ(saves, 1);

    // Row 1 has no currency, so the walk moves on to row 2 and saves again, which makes two saves
    // in total.
    SetSavedIndex(1);
    EXPECT_EQ(Text(provider.GetUiOfferDataChest()), "Gold 7 simple_Gold");
    EXPECT_EQ(SavedIndex(), 2);
    EXPECT_EQ(saves, 2);
    EXPECT_TRUE(log.Contains("[RwUiOfferProvider] GetSimpleReward error data for RwUiOfferScheme index = 1; "
                             "Currency = ; Amount = 3"));
}

struct SimpleRow {
    const char *name;
    std::vector<game::RwUiOfferScheme> rows;
    int32_t savedIndex;
    std::string expected;
    int32_t indexAfter;
};

void PrintTo(const SimpleRow &row, std::ostream *out) {
    *out << row.name;
}

// Adds only the parameter interface, because TestWithParam would bring in a second Test base
// beside the fixture's.
class RwUiOfferSimpleTest : public RwUiOfferTest, public ::testing::WithParamInterface<SimpleRow> {};

TEST_P(RwUiOfferSimpleTest, BrokenInputOffersWhatRemainsOrNothing) {
    const SimpleRow &row = GetParam();
    Mode(false, "Gold");
    table.RwUiOfferTableData = row.rows;
    SetSavedIndex(row.savedIndex);
    EXPECT_EQ(Text(provider.GetUiOfferDataChest()), row.expected);
    EXPECT_EQ(SavedIndex(), row.indexAfter);
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
}

// An amount of 0 makes a row unusable just as an unknown currency does. From a broken last row the
// walk steps back, here from 1 to 0. If no row is usable, the saved index keeps its value, as the
// 1 in the fourth case shows.
INSTANTIATE_TEST_SUITE_P(
    Broken, RwUiOfferSimpleTest,
    ::testing::Values(
        SimpleRow{"EmptyTable", {}, 0, "none []", 0},
        SimpleRow{"NegativeIndexReadsAsZero", {Simple("Wood", 5), Simple("Gold", 7)}, -4, "Wood 5 simple_Wood", 0},
        SimpleRow{"LastRowStepsBack", {Simple("Wood", 5), Simple("Gold", 0)}, 1, "Wood 5 simple_Wood", 0},
        SimpleRow{"EveryRowBrokenEndsWithNothing", {Simple("Wood", 0), Simple("Gold", 0)}, 1, "none []", 1},
        SimpleRow{"OneBrokenRow", {Simple("Unknown", 5)}, 0, "none []", 0}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace missions_test
