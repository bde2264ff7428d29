/*
 * Checks how the ballista service turns an experience balance into levels, and when it lets a
 * salvo be activated. A fixture places a requirement table in the fake resources, builds the
 * service over the currency controller and writes what the service publishes into one journal
 * shared with the currency code. Level tests load a save, set a balance and compare the journal's
 * order with the expected lines, then compare the service's level with the one in the saved
 * record. Activation tests build a small scene with a ballista entity and also look at whether the
 * ad controller was asked.
 */
#include "game/battle/ballista/BallistaService.h"

#include "game/battle/ballista/BallistaDoubles.h"
#include "game/config/currencies/CurrencyFixture.h"

#include "game/buildings/components/OcBallista.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/BallistaData.h"
#include "game/core/ecs/GameContext.h"
#include "game/monetisation/IAdController.h"

#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The service over the real currency service; the journal holds the saves
// (with the saved level), level-ups and experience updates in order.
class BallistaServiceFixture : public currency_test::CurrencyFixture {
public:
    // The table has to be filled and placed among the assets before Make and Initialize run, and
    // the service needs the controller, so it is constructed after Make. The subscriptions come
    // after Initialize, so what Initialize itself publishes would not reach the journal.
    explicit BallistaServiceFixture(const std::vector<int32_t> &requirements) {
        for (int32_t requirement : requirements) {
            game::BallistaScheme row;
            row.BallistaReqXP = requirement;
            table.BallistaTableData.push_back(row);
        }
        // The asset entry points at the fixture's own member, so the table must live as long as
        // anything that looks it up.
        resources.assets[game::GameConfig::PathBallistaData] = &table;
        Define("Gold");
        Define("BallistaXp", R"({"isBallistaXp": true})");
        Define("Ticket", R"({"isTicket": true})");
        Make();
        service = std::make_unique<game::BallistaService>(bus, config, *controller, ads);
        service->Initialize();
        service->OnLevelUp()
            .Subscribe([this](int32_t level) { journal.push_back("level " + std::to_string(level)); })
            .AddTo(journalTaps);
        service->OnXpUpdate()
            .Subscribe([this](const game::OnXpUpdateData &data) {
                journal.push_back("xp " + std::to_string(data.DifferenceXp) + "/" +
                                  std::to_string(data.NextLevelXpBound));
            })
            .AddTo(journalTaps);
        // Evaluated at the moment of a save, so "save 2" proves that the record already held level
        // 2 when it was written, not merely that it did later.
        saveNote = [this] { return std::to_string(gameData->BallistaLevel); };
    }
    // Runs before the members and the base fixture are destroyed, while the table, ads, bus and
    // controller still exist.
    ~BallistaServiceFixture() override { service->Dispose(); }

    // Applies a save holding this ballista level and experience balance.
    void LoadWith(int32_t savedLevel, int32_t balance = 0) {
        auto saved = std::make_shared<game::GameDataVo>();
        saved->BallistaLevel = savedLevel;
        Load(saved);
        controller->SetCurrency(Amount("BallistaXp", balance));
        // Drops the lines caused by putting the balance in place, so the journal afterwards starts
        // with the traffic of SetLoadedData.
        journal.clear();
        service->SetLoadedData(gameData, false);
    }

    // The service's own traffic: currency changes and the currency
    // service's save after a set balance are left out.
    std::vector<std::string> Traffic() const {
        std::vector<std::string> lines;
        for (const auto &line : journal) {
            // rfind with position 0 is a prefix test: it matches only at the start of the line.
            if (line.rfind("change ", 0) != 0)
                lines.push_back(line);
        }
        // Only saves at the very end are cut. A level-up's save survives because its "level" line
        // follows it: "save 2", "level 2", "xp 20/150", "save 2" loses just the last entry.
        while (!lines.empty() && lines.back().rfind("save", 0) == 0)
            lines.pop_back();
        return lines;
    }

    game::BallistaData table;
    ballista_test::FakeAds ads;
    std::unique_ptr<game::BallistaService> service;
};

using Lines = std::vector<std::string>;

// One case: the requirement table and saved state to load, the currency amount then set, and the
// levels and journal lines expected from it.
struct LevelRow {
    const char *name;
    std::vector<int32_t> requirements;
    int32_t savedLevel;
    int32_t savedBalance;
    const char *currency; // the currency then set
    int32_t balance;
    int32_t level;       // afterwards
    // Differs from level where the service reads an out-of-range saved level as a valid one
    // without writing it back: a saved 0 reads as 1, a saved 4 over two rows reads as 2.
    int32_t recordLevel; // in the saved record afterwards
    Lines traffic;       // of the balance change
    // Left empty, the load's traffic is not compared at all; it does not mean that a silent load
    // is expected.
    Lines loadTraffic = {};

    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // row's raw bytes.
    friend void PrintTo(const LevelRow &row, std::ostream *out) { *out << row.name; }
};

// Row n is the price of the step from level n to n + 1, not a running total: level 2 costs 100,
// level 3 another 150 and level 4 another 200, so the top is reached at 450.
const std::vector<int32_t> kRequirements{0, 100, 150, 200};

class BallistaLevels : public ::testing::TestWithParam<LevelRow> {};

TEST_P(BallistaLevels, FollowTheExperienceOneLevelAtATime) {
    const LevelRow &row = GetParam();
    BallistaServiceFixture fixture(row.requirements);
    fixture.LoadWith(row.savedLevel, row.savedBalance);
    if (!row.loadTraffic.empty()) {
        EXPECT_EQ(fixture.Traffic(), row.loadTraffic) << "the load";
    }
    // Separates the traffic of the load from that of the balance change checked next.
    fixture.journal.clear();
    fixture.controller->SetCurrency(fixture.Amount(row.currency, row.balance));
    EXPECT_EQ(fixture.Traffic(), row.traffic);
    EXPECT_EQ(fixture.service->BallistaLevel(), row.level);
    EXPECT_EQ(fixture.gameData->BallistaLevel, row.recordLevel) << "the saved record follows every level-up";
}

// The xp line shows what is left after paying for the levels reached, over the next row. From
// level 1, 400 pays 100 and 150 and leaves 150 towards 200, so both level-ups are announced before
// a single xp line. At the top the last row stays as the bound: 5000 - 450 gives 4550/200, and
// with two rows 900 - 100 gives 800/100.
INSTANTIATE_TEST_SUITE_P(
    Table, BallistaLevels,
    ::testing::Values(
        LevelRow{"OneStepPublishesTheRestInsideTheNewLevel", kRequirements, 1, 0, "BallistaXp", 120, 2, 2,
                 Lines{"save 2", "level 2", "xp 20/150"}},
        LevelRow{"TwoStepsSaveAndAnnounceEachButPublishOnce", kRequirements, 1, 0, "BallistaXp", 400, 3, 3,
                 Lines{"save 2", "level 2", "save 3", "level 3", "xp 150/200"}},
        LevelRow{"AnEqualRequirementRaisesTheLevel", kRequirements, 1, 0, "BallistaXp", 100, 2, 2,
                 Lines{"save 2", "level 2", "xp 0/150"}},
        LevelRow{"BelowTheRequirementOnlyPublishes", kRequirements, 1, 0, "BallistaXp", 99, 1, 1, Lines{"xp 99/100"}},
        LevelRow{"AtTheTopNothingMoreHappens", kRequirements, 4, 450, "BallistaXp", 5000, 4, 4, Lines{"xp 4550/200"}},
        LevelRow{"AnotherCurrencyDoesNothing", kRequirements, 1, 0, "Gold", 400, 1, 1, Lines{}},
        LevelRow{"ASavedZeroLoadsAsOne", kRequirements, 0, 0, "BallistaXp", 50, 1, 0, Lines{"xp 50/100"},
                 Lines{"xp 0/100", "xp 0/100"}},
        LevelRow{"TheLoadCatchesUpWithTheSavedBalance", kRequirements, 1, 260, "BallistaXp", 260, 3, 3,
                 Lines{"xp 10/200"}, Lines{"xp 260/200", "save 2", "level 2", "save 3", "level 3", "xp 10/200"}},
        LevelRow{
            "ASavedLevelAboveAShortTableReadsAsItsLast", {0, 100}, 4, 100, "BallistaXp", 130, 2, 4, Lines{"xp 30/100"}},
        LevelRow{"AShortTableTopsOutAtItsRowCount",
                 {0, 100},
                 1,
                 0,
                 "BallistaXp",
                 900,
                 2,
                 2,
                 Lines{"save 2", "level 2", "xp 800/100"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The reset empties the balance and drops the level to zero; a first row of 0 is then met at once
// by the empty balance, so level 1 is saved and announced again.
TEST(BallistaService, AResetStepsBackToOneWhenTheFirstRowNeedsNothing) {
    BallistaServiceFixture fixture(kRequirements);
    fixture.LoadWith(3, 260);
    fixture.journal.clear();
    fixture.service->Reset();
    EXPECT_EQ(fixture.Traffic(), (Lines{"save 1", "level 1", "xp 0/100"}));
    EXPECT_EQ(fixture.Balance("BallistaXp"), 0);
    EXPECT_EQ(fixture.service->BallistaLevel(), 1);
}

// With a first row of 10 the emptied balance cannot pay for level 1, so level 0 is a legal resting
// state here. Setting 10 then pays exactly that row and leaves 0 towards 100.
TEST(BallistaService, AResetWaitsAtZeroForAPositiveFirstRequirement) {
    BallistaServiceFixture fixture({10, 100});
    fixture.LoadWith(2, 200);
    fixture.service->Reset();
    EXPECT_EQ(fixture.service->BallistaLevel(), 0);
    EXPECT_EQ(fixture.gameData->BallistaLevel, 0);
    fixture.journal.clear();
    fixture.controller->SetCurrency(fixture.Amount("BallistaXp", 10));
    EXPECT_EQ(fixture.Traffic(), (Lines{"save 1", "level 1", "xp 0/100"}));
}

TEST(BallistaService, AnEmptyTableKeepsLevelOneAndLogsOnce) {
    // Declared before the fixture so that errors logged while the service is being built are
    // counted too; the single error covers construction, load, balance change and reset together.
    engine::LogCapture log;
    BallistaServiceFixture fixture({});
    fixture.LoadWith(3, 50);
    fixture.controller->SetCurrency(fixture.Amount("BallistaXp", 500));
    fixture.service->Reset();
    EXPECT_EQ(fixture.service->BallistaLevel(), 1);
    EXPECT_EQ(fixture.service->GetDifferenceXp(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("[BallistaService]"));
}

// One case: the three ways to pay for a salvo, the expected answer, and whether the ad controller
// should have been consulted.
struct ActivationRow {
    const char *name;
    bool freeShown;
    int32_t tickets;
    bool canReward;
    bool expected;
    bool asksAds;

    friend void PrintTo(const ActivationRow &row, std::ostream *out) { *out << row.name; }
};

class BallistaActivation : public ::testing::TestWithParam<ActivationRow> {};

// The order is observed through ads.asked: a free salvo or a ticket must settle the answer before
// the ad controller is reached, so the list stays empty in those rows.
TEST_P(BallistaActivation, ChecksFreeThenTicketsThenTheRewardedAd) {
    const ActivationRow &row = GetParam();
    BallistaServiceFixture fixture(kRequirements);
    fixture.LoadWith(1);
    fixture.controller->SetCurrency(fixture.Amount("Ticket", row.tickets));
    fixture.ads.canReward = row.canReward;

    // Declared in order of dependency, since Resources refers to the files and registry and
    // SceneManager to the resources; destruction then runs the other way round.
    engine::TypeRegistry registry;
    engine::MemoryContentFiles files;
    engine::Resources resources{files, registry};
    engine::SceneManager scenes{resources};
    auto &ballista = scenes.CreateObject("Ballista").AddComponent<game::OcBallista>();
    auto &canvas = scenes.CreateObject("Canvas").AddComponent<game::CanvasMachine>();
    engine::SceneObject &freeRoot = scenes.CreateObject("freeRoot");
    // The free offer is conveyed by the active state of this scene object, which the entity
    // reaches through the ballista's canvasInfo and its View.
    freeRoot.SetActive(row.freeShown);
    canvas.View.freeRoot = &freeRoot;
    ballista.canvasInfo = &canvas;
    game::GameContext context;
    game::GameEntity *entity = context.CreateEntity();
    entity->AddBallista(&ballista);

    EXPECT_EQ(fixture.service->CanActivateBallista(*entity), row.expected);
    // Comparing the whole list also catches a second request or a different placement name.
    EXPECT_EQ(fixture.ads.asked, row.asksAds ? Lines{"ad_rewarded_ballista_refresh"} : Lines{});
}

INSTANTIATE_TEST_SUITE_P(Table, BallistaActivation,
                         ::testing::Values(ActivationRow{"FreeWhenTheFreeRootShows", true, 0, false, true, false},
                                           ActivationRow{"ATicketPays", false, 1, false, true, false},
                                           ActivationRow{"ARewardedAdPays", false, 0, true, true, true},
                                           ActivationRow{"NothingToPayWith", false, 0, false, false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
