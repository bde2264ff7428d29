/*
 * Exercises the table classes on small hand-made rows: what ApplyData derives from them, how
 * lookups behave at and past the ends, and how asset text is read. The usual path is to fill the
 * public row list, call ApplyData, query, then change the rows and apply again to see that derived
 * data is replaced. Tables that look up definitions are first bound to a GameConfig backed by
 * FakeConfigResources. Expected failures are read from a LogCapture or an errors list.
 */
#include "FakeConfigResources.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/tables/BallistaData.h"
#include "game/config/tables/CharactersData.h"
#include "game/config/tables/ConvertersData.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/GameConfigHelper.h"
#include "game/config/tables/HousesData.h"
#include "game/config/tables/IslandsData.h"
#include "game/config/tables/KeepsData.h"
#include "game/config/tables/MissionsData.h"
#include "game/config/tables/Placeholders.h"
#include "game/config/tables/SettingsJson.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

namespace {

using game::GameConfig;
using game::testing::FakeConfigResources;

// Compares addresses as well as values: an equal address shows that a later call returned the
// stored map instead of building another.
TEST(KeepsData, MapsAreBuiltOnceAndRebuiltAfterApplyData) {
    game::KeepsData keeps;
    // The three K rows surround one with an empty id. The lists for K must keep row order and the
    // repeated "Wood", since the position in one list matches the position in the other.
    keeps.KeepsTableData = {{"K", 1.0f, "Wood"}, {"", 9.0f, "Gold"}, {"K", 2.0f, "Stone"}, {"K", 3.0f, "Wood"}};
    keeps.ApplyData();

    const auto &damage = keeps.GetBotDamageData();
    const auto &allowed = keeps.GetBotAllowedResources();
    EXPECT_EQ(damage.at("K"), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(allowed.at("K"), (std::vector<std::string>{"Wood", "Stone", "Wood"}));
    EXPECT_EQ(damage.count(""), 0u) << "rows without a building are dropped";
    // Remembers where K's list lives, so the check below notices a list that was rebuilt with
    // equal contents.
    const std::vector<float> *firstList = &damage.at("K");

    // A second holder asks again: the same map and lists, still three entries.
    EXPECT_EQ(&keeps.GetBotDamageData(), &damage);
    EXPECT_EQ(&keeps.GetBotDamageData().at("K"), firstList);
    EXPECT_EQ(keeps.GetBotDamageData().at("K").size(), 3u);
    EXPECT_EQ(&keeps.GetBotAllowedResources(), &allowed);

    // The rows are replaced but not yet applied, so K still shows its three old values. After
    // ApplyData it holds only 5.0. The maps are fetched again from there on, because references
    // taken before a rebuild should not be relied on.
    keeps.KeepsTableData = {{"K", 5.0f, ""}, {"M", 1.5f, "Meat"}};
    EXPECT_EQ(keeps.GetBotDamageData().at("K").size(), 3u) << "new rows wait for ApplyData";
    keeps.ApplyData();
    EXPECT_EQ(keeps.GetBotDamageData().at("K"), (std::vector<float>{5.0f}));
    EXPECT_EQ(keeps.GetBotAllowedResources().at("K"), (std::vector<std::string>{""})) << "empty cells are kept";
    EXPECT_EQ(keeps.GetBotAllowedResources().at("M"), (std::vector<std::string>{"Meat"}));
}

TEST(HousesData, PurchaseMultipliersFollowTheRows) {
    game::HousesData houses;
    houses.HousesTableData = {{"H", 1.0f}, {"H", 1.5f}, {"", 2.0f}};
    houses.ApplyData();
    const auto &mult = houses.GetBotPurchaseMult();
    EXPECT_EQ(mult.at("H"), (std::vector<float>{1.0f, 1.5f}));
    EXPECT_EQ(&houses.GetBotPurchaseMult(), &mult);
    // Applying a second time must give {3.0} and not {1.0, 1.5, 3.0}.
    houses.HousesTableData = {{"H", 3.0f}};
    houses.ApplyData();
    EXPECT_EQ(houses.GetBotPurchaseMult().at("H"), (std::vector<float>{3.0f}));
}

// A level matches only rows with exactly that level: level 2 returns the Meat row alone, without
// the two rows of level 1. The row with an empty currency is dropped, which is why level 1 has two
// entries and not three.
TEST(ConvertersData, RowsByExactLevelAreStoredLists) {
    game::ConvertersData converters;
    converters.ConvertersTableData = {
        {"Wood", 1, 2, "Gold"}, {"Stone", 1, 3, "Gold"}, {"", 1, 9, "Gold"}, {"Meat", 2, 4, "Gold"}};
    converters.ApplyData();

    const auto &first = converters.GetAvailableDataByLevel(1);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].ResourceDisposeCur, "Wood");
    EXPECT_EQ(first[1].ResourceDisposeCur, "Stone");
    ASSERT_EQ(converters.GetAvailableDataByLevel(2).size(), 1u);
    EXPECT_EQ(converters.GetAvailableDataByLevel(2)[0].CurrencyExchangePrice, 4);
    const auto &none = converters.GetAvailableDataByLevel(3);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(&converters.GetAvailableDataByLevel(3), &none) << "an empty list is stored like any other";
    EXPECT_EQ(&converters.GetAvailableDataByLevel(1), &first);

    // Level 3 was already asked for and stored as empty, so finding the new row proves that
    // ApplyData discards stored results.
    converters.ConvertersTableData.push_back({"Wood", 3, 1, "Gold"});
    converters.ApplyData();
    EXPECT_EQ(converters.GetAvailableDataByLevel(3).size(), 1u);
}

// Three island rows, each set up for different checks: the first has a scene and multipliers that
// are not positive, the second has no scene but is hard, and the third has a scene and the
// rewards. Tests refer to them by row index 0 to 2.
class IslandsDataTest : public testing::Test {
protected:
    void SetUp() override {
        gold.SetIdentity("Game/Currency/Gold", "Gold");
        stone.SetIdentity("Game/Currency/Stone", "Stone");
        // Marble is deliberately not registered, so the third reward slot of the last row names an
        // unknown currency.
        resources.folders[GameConfig::FolderCurrency] = {&gold, &stone};
        // The config gets its resources and the table gets the config before ApplyData, so that
        // reward ids can be resolved to definitions.
        config.SetResources(&resources);
        islands.BindConfig(config);

        game::IslandsScheme a;
        a.IslandScene = "s1";
        a.CastleIcon = "CastleA";
        a.EnemyHPMultiplier = 0.0f;
        a.EnemyAttackMultiplier = -2.0f;
        game::IslandsScheme b;
        b.IsHard = true;
        b.EnemyHPMultiplier = 1.5f;
        b.ForceRemoveUnits = 1;
        game::IslandsScheme c;
        c.IslandScene = "s3";
        c.ForceRemoveUnits = 3;
        c.RewardCurrency1 = "Gold";
        c.RC1_Stars_0 = 0;
        c.RC1_Stars_1 = 10;
        c.RC1_Stars_3 = 30;
        c.RewardCurrency2 = "Stone";
        c.RC2_Stars_3 = 4;
        c.RewardCurrency3 = "Marble";
        c.RC3_Stars_1 = 7;
        islands.TableData = {a, b, c};
        islands.ApplyData();
    }

    // Declared before the resources and config that point at them, so they are destroyed last.
    game::CurrencyData gold, stone;
    FakeConfigResources resources;
    GameConfig config;
    game::IslandsData islands;
    // Members are built before SetUp runs, so this capture also covers messages from the set-up. A
    // test that expects exactly one line therefore also expects a silent set-up.
    engine::LogCapture log;
};

TEST_F(IslandsDataTest, SceneOrderSkipsRowsWithoutSceneAndLookupsUseRowPositions) {
    // The second row has no scene, so "s3" sits at position 1 here while its row keeps index 2.
    // Mixing up the two kinds of index would read the wrong island.
    EXPECT_EQ(islands.SceneOrder, (std::vector<std::string>{"s1", "s3"}));
    EXPECT_EQ(islands.GetForceRemoveUnits(2), 3) << "index 2 is row C, not the second scene";
    EXPECT_TRUE(islands.GetCastleIsHard(1));
    EXPECT_EQ(islands.GetCastleIcon(0), "CastleA");

    islands.TableData.pop_back();
    islands.ApplyData();
    EXPECT_EQ(islands.SceneOrder, (std::vector<std::string>{"s1"})) << "rebuilt, not appended";
}

TEST_F(IslandsDataTest, MultipliersAndDefaultsPastTheTable) {
    EXPECT_EQ(islands.GetEnemyHpMultiplier(0), 1.0f) << "0 means 1";
    EXPECT_EQ(islands.GetEnemyHpMultiplier(1), 1.5f);
    EXPECT_EQ(islands.GetEnemyAttackMultiplier(0), 1.0f) << "below 0 means 1";
    // With three rows, 3 is the first index past the end, 50 is far past it and -1 lies before the
    // start. They get neutral defaults, not the last row as rewards do.
    for (int32_t outside : {3, 50, -1}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(islands.GetCastleIcon(outside), "");
        EXPECT_FALSE(islands.GetCastleIsHard(outside));
        EXPECT_EQ(islands.GetEnemyHpMultiplier(outside), 1.0f);
        EXPECT_EQ(islands.GetEnemyAttackMultiplier(outside), 1.0f);
        EXPECT_EQ(islands.GetForceRemoveUnits(outside), 0);
        EXPECT_EQ(islands.GetSchemeByIndex(outside), nullptr);
    }
}

TEST_F(IslandsDataTest, RewardsByStars) {
    struct Case {
        int32_t index;
        int32_t stars;
        std::vector<std::pair<std::string, int32_t>> rewards;
    };
    // For index 2 and 3 stars the slots read 30 Gold and 4 Stone, and the Marble slot adds
    // nothing. For index -1 the last row is used with 1 star: Gold gives 10, Stone has no units
    // set, and Marble's 7 units cannot be resolved, so only Gold remains.
    const Case cases[] = {
        {2, 3, {{"Gold", 30}, {"Stone", 4}}},
        {5, 3, {{"Gold", 30}, {"Stone", 4}}}, // past the table: the last row
        {-1, 1, {{"Gold", 10}}},              // a negative index reads as past the table
        {2, 0, {}},                           // 0 units: left out
        {2, 4, {}},                           // stars outside 0..3: every slot 0
        {0, 3, {}},                           // no reward currencies
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << ", stars " << c.stars);
        std::vector<std::pair<std::string, int32_t>> got;
        for (const auto &amount : islands.GetRewardByStarsCount(c.index, c.stars)) {
            EXPECT_TRUE(amount->IsValid());
            // Pairs of id and amount make the order of the slots part of the comparison.
            got.emplace_back(amount->Id(), amount->Amount());
        }
        EXPECT_EQ(got, c.rewards);
    }
    // The Marble slot pays 7 units for one star: it names no currency.
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    // The message carries the index as it was passed, -1, and not the row that was used instead.
    EXPECT_EQ(lines[0].text, "[IslandsData] GetRewardByStarsCount potential error data for index = -1, starsCount = 1");
}

// Falling back to the last row needs at least one row. With none, the result is empty and one
// error is logged.
TEST_F(IslandsDataTest, EmptyTableGivesNoRewardWithAnError) {
    islands.TableData.clear();
    EXPECT_TRUE(islands.GetRewardByStarsCount(0, 3).empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

// Levels count from 1, so level 3 reads the third row with 30 xp. Level 9 falls back to the last
// row with 40, while 0 and -5 give the first with 10.
TEST(BallistaData, LevelsClampToTheTable) {
    game::BallistaData ballista;
    // Only the xp column differs between rows, so it tells which row a lookup returned.
    for (int32_t xp : {10, 20, 30, 40})
        ballista.BallistaTableData.push_back({xp, 1, 1, 1, 1, 0, 0.0f, "", ""});
    const struct {
        int32_t level;
        int32_t xp;
    } cases[] = {{1, 10}, {3, 30}, {4, 40}, {9, 40}, {0, 10}, {-5, 10}};
    for (const auto &c : cases) {
        const game::BallistaScheme *row = ballista.GetDataByLevel(c.level);
        ASSERT_NE(row, nullptr) << c.level;
        EXPECT_EQ(row->BallistaReqXP, c.xp) << "level " << c.level;
    }

    // Begins after the clamped lookups, so the one error counted belongs to the empty table, which
    // has no row to clamp to and returns null.
    engine::LogCapture log;
    ballista.BallistaTableData.clear();
    EXPECT_EQ(ballista.GetDataByLevel(1), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST(CharactersData, RowsReachTheirDefinitionsAndUnknownIdsAreReported) {
    game::CharacterData archer;
    archer.SetIdentity("Game/Characters/Archer", "Archer");
    FakeConfigResources resources;
    resources.folders[GameConfig::FolderCharacters] = {&archer};
    GameConfig config;
    config.SetResources(&resources);
    game::CharactersData characters;
    characters.BindConfig(config);
    game::CharacterScheme row;
    row.CharacterID = "Archer";
    row.MaxHealth = 40.0f;
    game::CharacterScheme ghost;
    ghost.CharacterID = "Ghost";
    // A known id, a blank row, an unknown id and the known id again. With one log line expected,
    // for Ghost, the blank row must be skipped silently and the repeat accepted.
    characters.TableData = {row, game::CharacterScheme{}, ghost, row};

    engine::LogCapture log;
    characters.ApplyData();

    EXPECT_EQ(archer.MaxHealth(), 40.0f);
    EXPECT_EQ(archer.AttackSpeed(), 0.0f) << "every column of the row is applied";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "[CharactersData] ApplyData error not found characterData for id = Ghost");
    EXPECT_EQ(characters.TableData.size(), 4u) << "the rows stay in the table";
}

TEST(TableAssetFile, RowListsReadAllOrNothing) {
    game::MissionsData missions;
    // An existing row that has to survive the failed read.
    missions.MissionTypeInfos = {{"Kept", "kept"}};
    std::vector<std::string> errors;
    // The first row is valid and the second has a number where text is expected. Rows count from 0
    // in the error path, so the bad one is reported as /1/. The valid document id comes earlier in
    // the text, yet must not be kept either.
    const char *broken = R"({"type": "MissionsData", "fields": {"documentID": "doc",
        "MissionTypeInfos": [{"AllowedMissionTypes": "A"}, {"CaptionTemplate": 3}]}})";
    EXPECT_FALSE(game::ReadTableAssetJson(broken, "MissionsData.json", "MissionsData", missions, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "MissionsData.json /fields/MissionTypeInfos/1/CaptionTemplate: expected string or null, got 3");
    ASSERT_EQ(missions.MissionTypeInfos.size(), 1u);
    EXPECT_EQ(missions.DocumentId(), "") << "nothing changed";

    // Cleared so that the old error does not carry over into the next reads.
    errors.clear();
    const char *good = R"({"type": "MissionsData", "fields": {"documentID": "doc",
        "MissionTypeInfos": [{"AllowedMissionTypes": "A", "CaptionTemplate": "a"}]}})";
    EXPECT_TRUE(game::ReadTableAssetJson(good, "MissionsData.json", "MissionsData", missions, errors));
    // The first caption is now "a" and no longer "kept", so a successful read replaces the list
    // instead of appending to it.
    EXPECT_EQ(missions.MissionTypeInfos.at(0).CaptionTemplate, "a");
    EXPECT_EQ(missions.DocumentId(), "doc");
    // The type written in the text must equal the requested one, even though the fields would fit
    // this table.
    EXPECT_FALSE(game::ReadTableAssetJson(good, "MissionsData.json", "MapData", missions, errors)) << "wrong type";
}

// Asking the helper for the config is enough to load the settings asset and apply the local texts.
// The rows of the game text land in the settings object itself, those of the keeps text in its
// table.
TEST(GameConfigHelper, LoadingTheSettingsAssetAppliesEveryLocalTable) {
    GameConfig settings;
    game::KeepsData keeps;
    FakeConfigResources resources;
    resources.assets[GameConfig::PathGameData] = &settings;
    resources.assets[GameConfig::PathKeepsData] = &keeps;
    resources.texts[GameConfig::PathJsonGameData] = R"([{"Key": "buildType", "Value": "Release"}])";
    resources.texts[GameConfig::PathJsonKeepsData] = R"([{"BuildingID": "Keep", "ObjDamage": 2}])";
    game::GameConfigHelper::SetResources(&resources);

    ASSERT_EQ(game::GameConfigHelper::GameConfig(), &settings);
    // Looks at the local object directly, because going through a getter of the config could
    // itself trigger loading.
    EXPECT_EQ(keeps.KeepsTableData.size(), 1u) << "the rows are there before any table is asked for";
    EXPECT_EQ(settings.BuildType(), game::EBuildType::Release) << "the shipped game rows apply by the local rule";

    // The helper is static and outlives this test, while the settings and resources are locals.
    // Both are detached so that later tests do not meet dangling pointers.
    game::GameConfigHelper::Install(nullptr);
    game::GameConfigHelper::SetResources(nullptr);
}

} // namespace
