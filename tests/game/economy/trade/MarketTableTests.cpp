/*
 * These tests cover how a market's level rows become the resources and queues of its tent. Rows
 * are added to the table first, the tent is started at a chosen level, and lookups then go through
 * the tent or straight to the table. Several checks compare pointers rather than values, because
 * the lookups are expected to hand out the same stored rows and lists. A log capture tells the
 * lookups that report a missing row from those that stay silent.
 */
#include "TradeTentFixture.h"

#include <gmock/gmock.h>

namespace trade_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A resource as "Id capacity group min-max Pay*price".
std::string Describe(const game::TradeTentResourceLevelData &r) {
    // A column given only as Wood and 10 reads "Wood 10 g0 1-5 Gold*1"; its order range and price
    // come from the defaults.
    return r.CurrencyId() + " " + std::to_string(r.MaxCapacity()) + " g" + std::to_string(r.CurrencyGroup()) + " " +
           std::to_string(r.MinMaxOrder().x) + "-" + std::to_string(r.MinMaxOrder().y) + " " +
           r.CurrencyAmount()->Id() + "*" + std::to_string(r.CurrencyAmount()->Amount());
}

struct LevelRows {
    int32_t level;
    std::vector<Column> columns;
};

// One case: the rows put in the table, the level the tent is started at, and the descriptions
// expected in list order.
struct AvailableRow {
    const char *name;
    std::vector<LevelRows> rows;
    int32_t level;
    std::vector<std::string> available;
};

// GoogleTest finds this overload by argument lookup and prints the case by its name instead of
// dumping its bytes.
void PrintTo(const AvailableRow &row, std::ostream *out) {
    *out << row.name;
}

class MarketAvailable : public TradeTentFixture, public ::testing::WithParamInterface<AvailableRow> {};

TEST_P(MarketAvailable, ListsEachCurrencyOnceWithItsHighestLevelsValues) {
    const AvailableRow &row = GetParam();
    for (const LevelRows &rows : row.rows)
        Row("Market", rows.level, rows.columns);
    // Opened after the rows are added but before the tent starts, so the silence checked below
    // covers both the start and the lookups.
    engine::LogCapture log;
    Tent &t = StartTent("Market", {0, 0, 0}, row.level, {10, 10, 10, 10});

    const game::OcTradeTent::ResourceList *available = t.tent->GetResourceLevelDataAvailableByLevel(row.level);

    ASSERT_NE(available, nullptr);
    std::vector<std::string> described;
    for (const game::TradeTentResourceLevelData *resource : *available)
        described.push_back(Describe(*resource));
    EXPECT_EQ(described, row.available);
    EXPECT_EQ(t.tent->GetResourceLevelDataAvailableByLevel(row.level), available) << "the same list every call";
    EXPECT_THAT(log.Lines(), IsEmpty()) << "columns that do not resolve are dropped silently";
    (void)t;
}

// The group is the column's position in its own row, so an empty column still counts: Stone in the
// third column stays g2. Levels are walked downwards from the one asked for. At level 3, Stone 40
// from that row hides the Stone 20 of level 1, and Wood, found only at level 1, comes last. At
// level 2 the row of level 3 is ignored.
INSTANTIATE_TEST_SUITE_P(
    MarketsData, MarketAvailable,
    ::testing::Values(
        AvailableRow{
            "DuplicateRowsTakeTheFirst", {{1, {{"Wood", 10}}}, {1, {{"Wood", 99}}}}, 1, {"Wood 10 g0 1-5 Gold*1"}},
        AvailableRow{
            "HigherLevelsComeFirstAndWin",
            {{1, {{"Wood", 10}, {"Stone", 20}}}, {3, {{"Stone", 40, 2, 9, "Gold", 3}, {"Gold", 50, 1, 5, "Wood", 2}}}},
            3,
            {"Stone 40 g0 2-9 Gold*3", "Gold 50 g1 1-5 Wood*2", "Wood 10 g0 1-5 Gold*1"}},
        AvailableRow{"AnEmptyColumnKeepsTheLaterGroups",
                     {{1, {{"Wood", 10}, {}, {"Stone", 20}}}},
                     1,
                     {"Wood 10 g0 1-5 Gold*1", "Stone 20 g2 1-5 Gold*1"}},
        AvailableRow{"UnknownCurrenciesAndPricesOfNothingAreDropped",
                     {{1, {{"Wood", 10}, {"Gems", 5}, {"Stone", 5, 1, 5, "Gems", 1}, {"Gold", 5, 1, 5, "Wood", 0}}}},
                     1,
                     {"Wood 10 g0 1-5 Gold*1"}},
        AvailableRow{
            "LevelsWithoutARowAreSkipped", {{1, {{"Wood", 10}}}, {3, {{"Stone", 20}}}}, 2, {"Wood 10 g0 1-5 Gold*1"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TradeTentFixture, MarketRowsWithoutABuildingLeaveTheTableAndAppliedRowsOverwriteTheDefaults) {
    // A row that was never filled shows the defaults, against which the applied zeros below can be
    // told apart.
    const game::TradeTentLevelData fresh;
    EXPECT_EQ(fresh.ServiceSpeedPlayer(), 1.0f);
    EXPECT_EQ(fresh.ServiceSpeedBot(), 1.0f);
    EXPECT_EQ(fresh.MaximumQueueSize(), 5);

    Row("", 1, {{"Wood", 10}});
    Row("Market", 1, {{"Wood", 10}}, 0);
    // Changed before ApplyData, which copies the row's figures over the defaults of 1.0 and 5; a
    // zero must not be taken for "not set".
    markets.MarketsTableData.back().ServiceSpeedPlayer = 0;
    markets.ApplyData();

    ASSERT_EQ(markets.MarketsTableData.size(), 1u) << "the row without a building id leaves the list itself";
    const game::TradeTentLevelData *row = markets.GetDataByLevel("Market", 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->MaximumQueueSize(), 0) << "a zero in the row overwrites the default";
    EXPECT_EQ(row->ServiceSpeedPlayer(), 0.0f);
    EXPECT_EQ(row->ServiceSpeedBot(), 2.0f);
    EXPECT_EQ(row->GetMaxCapacity(*wood), 10);
    // A currency without a column in the row has a capacity of 0 rather than an error.
    EXPECT_EQ(row->GetMaxCapacity(*stone), 0);
    EXPECT_EQ(markets.GetDataByLevel("market", 1), nullptr) << "ids compare by ordinal";
    EXPECT_EQ(markets.GetDataByLevel("Market", 0), nullptr);
}

TEST_F(TradeTentFixture, TheCurrentLevelsRowFallsBackToTheLastOneWithALogLine) {
    Row("Market", 1, {{"Wood", 10}});
    Row("Market", 2, {{"Wood", 20}});
    Tent &t = StartTent("Market", {0, 0, 0}, 2);
    // Level 2 is looked up first because the fallback for level 3 returns this same row.
    const game::TradeTentLevelData *second = t.tent->GetDataByBuildingLevel(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->BuildingLevel(), 2);
    engine::LogCapture log;

    EXPECT_EQ(t.tent->GetDataByBuildingLevel(3), second) << "a level without a row gets the last row returned";
    EXPECT_TRUE(log.Contains("OcTradeTent GetDataByBuildingLevel Market TradeTentLevelData error level : 3"));
    // Cleared so that the last check sees only the two lookups that follow.
    log.Clear();
    EXPECT_EQ(t.tent->GetDataByNextBuildingLevel(3), nullptr);
    // The argument is the level that is looked up, not the one before it: 2 gives the row of level
    // 2, and 3, which has no row, gives null.
    EXPECT_EQ(t.tent->GetDataByNextBuildingLevel(2), second);
    EXPECT_THAT(log.Lines(), IsEmpty()) << "the next level's lookup logs nothing";
}

// The building's level decides how many queues are open: none at level 0, the first two at level
// 2, although the table has a row for level 1 only.
TEST_F(TradeTentFixture, QueuesComeFromTheBuiltLevelsEntries) {
    Row("Market", 1, {{"Wood", 10}});
    Tent &t = StartTent("Market", {0, 0, 0}, 0);
    EXPECT_EQ(t.tent->GetResourceLevelDataAvailableByLevel(0), nullptr);
    EXPECT_EQ(t.tent->GetCharacterFormationByMinOrder(), nullptr);
    EXPECT_THAT(t.tent->GetAvailableCharacterFormations(), IsEmpty());

    t.site.view->SetLevel(2);
    game::CharacterView someone(std::make_unique<loot_test::FakeViewObject>());
    // With one character in the first queue the second is emptier and is chosen. Once both hold
    // one, the tie goes to the earlier queue.
    t.queues[0]->Add(someone, t.queues[0]->Items[0]);
    EXPECT_THAT(t.tent->GetAvailableCharacterFormations(), ElementsAre(t.queues[0], t.queues[1]));
    EXPECT_EQ(t.tent->GetCharacterFormationByMinOrder(), t.queues[1]) << "the least occupied built queue";
    t.queues[1]->Add(someone, t.queues[1]->Items[0]);
    EXPECT_EQ(t.tent->GetCharacterFormationByMinOrder(), t.queues[0]) << "the first of equal queues";
    // Finding the entry of a queue does not depend on the level: the third queue is not open at
    // level 2 but still leads to its data.
    EXPECT_EQ(t.tent->GetDataByCharacterFormation(t.queues[2]), &t.tent->LevelData()[2]);
    EXPECT_EQ(t.tent->GetDataByCharacterFormation(nullptr), nullptr);
}

} // namespace
} // namespace trade_test
