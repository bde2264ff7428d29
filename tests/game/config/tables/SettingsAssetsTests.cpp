/*
 * Exercises the settings tables one at a time, without the hub's overlay. Some tests fill the rows
 * by hand and check the values and lookups made from them, including lookups that hand back one
 * shared result. The others read an asset's JSON text and check the fields, the reported problems
 * and that a rejected text changes nothing. References to other assets are read as paths or ids
 * first; binding them to objects is a separate step.
 */
#include "game/config/currencies/CurrencyData.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/ConfigIAP.h"
#include "game/config/tables/ConfigOffers.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/LevelsConfig.h"
#include "game/config/tables/SettingsJson.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelsConfig, XpLevelsSkipBlankAndUnreadableRows) {
    game::LevelsConfig levels;
    // Of the four texts, the empty one and abc give no threshold at all, not a 0. With the leading
    // 0 that the table adds, the result is 0, 100, 250.
    for (const char *xp : {"100", "", "abc", "250"})
        levels.LevelsConfigData.push_back({xp, 1, "", ""});
    levels.ApplyData();
    EXPECT_EQ(levels.XpLevels, (std::vector<int32_t>{0, 100, 250}));
    // Without a fresh start the list would grow with each apply, here from three entries to more.
    levels.ApplyData();
    EXPECT_EQ(levels.XpLevels.size(), 3u) << "a second apply starts over";
}

TEST(LevelsConfig, DataByLevelIsReusedList) {
    game::LevelsConfig levels;
    levels.LevelsConfigData = {{"1", 2, "a", ""}, {"1", 3, "b", ""}, {"1", 2, "c", ""}};
    // The result is a reference to a list that the next call refills. A caller that needs the rows
    // beyond that must copy them.
    const auto &two = levels.GetDataByLevel(2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].Icon, "c");
    const auto &none = levels.GetDataByLevel(9);
    // Asking for level 9 emptied the same list, so the two rows seen through the first reference
    // are gone as well.
    EXPECT_EQ(&none, &two);
    EXPECT_TRUE(none.empty());
}

class ConfigOffersTest : public testing::Test {
protected:
    void SetUp() override {
        // Two rows share one offer id and differ in what their columns mean: the first holds
        // flags, the second ticket amounts. Row order therefore matters, and the offer id passed
        // in picks the column.
        game::ConfigOffersScheme flags;
        flags.SpecialOffers_ID = "NoAds";
        flags.SpecialOffersProductId = "com.castle.noads";
        flags.SpecialOffers_ReqBuilding = "Castle";
        // Upper case on purpose: the flag must be read as true whatever the case of its letters
        // here.
        flags.NoAds_Value = "TRUE";
        flags.NoAds15_Value = "false";
        flags.NoAds30_Value = "true";
        game::ConfigOffersScheme tickets;
        tickets.SpecialOffers_ID = "NoAds";
        tickets.SpecialOffersProductId = "second";
        tickets.NoAds_Value = "5";
        tickets.NoAds15_Value = "15";
        tickets.NoAds30_Value = "30";
        offers.ConfigOffersData = {flags, tickets};
    }
    game::ConfigOffers offers;
    engine::LogCapture log;
};

TEST_F(ConfigOffersTest, NoAdsOffersReadTheirOwnColumn) {
    const auto &thirty = offers.GetOfferKeyValueData("NoAds30");
    // NoAds30 takes true from the first row and 30 from the second. NoAds15 takes false and 15
    // from the next column.
    EXPECT_TRUE(thirty.Noads);
    EXPECT_EQ(thirty.Tickets, 30);
    const auto &fifteen = offers.GetOfferKeyValueData("NoAds15");
    EXPECT_EQ(&fifteen, &thirty) << "one shared record";
    EXPECT_FALSE(fifteen.Noads);
    EXPECT_EQ(fifteen.Tickets, 15);
    EXPECT_TRUE(offers.GetOfferKeyValueData("NoAds").Noads);

    // The previous call was for NoAds and left true and 5 in the shared record. An id without a
    // column does not clear it, so the caller sees those values again.
    const auto &other = offers.GetOfferKeyValueData("StarterPack");
    EXPECT_TRUE(other.Noads) << "another id leaves the record as the last call made it";
    EXPECT_EQ(other.Tickets, 5);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ConfigOffersTest, ShortTableGivesFalseAndZeroWithOneError) {
    // Keeps the row of flags and drops the row of tickets. The flag can still be read as true,
    // while the amount becomes 0 and one error names the offer.
    offers.ConfigOffersData.resize(1);
    const auto &data = offers.GetOfferKeyValueData("NoAds30");
    EXPECT_TRUE(data.Noads);
    EXPECT_EQ(data.Tickets, 0);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("NoAds30"));

    offers.ConfigOffersData.clear();
    // With no rows left the flag is false, though the previous call had set it to true: a missing
    // row resets the value. The second call adds one error, which makes two.
    EXPECT_FALSE(offers.GetOfferKeyValueData("NoAds").Noads);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST_F(ConfigOffersTest, LookupsByOfferId) {
    EXPECT_EQ(offers.GetProductId("NoAds"), "com.castle.noads") << "the first row of the id wins";
    EXPECT_EQ(offers.GetNoAdsReqBuilding("NoAds"), "Castle");
    // The row lookup returns null for an unknown id, while the product lookup turns that into an
    // empty text, so only callers of GetData must check for null.
    EXPECT_EQ(offers.GetData("Missing"), nullptr);
    EXPECT_EQ(offers.GetProductId("Missing"), "");
}

TEST(ConfigIAP, ShopItemByProductId) {
    game::ConfigIAP iap;
    // One table holds two kinds of row: a setting with key and value, and a shop item with a
    // product id. The lookup must pass over the first kind to find the second.
    iap.ConfigIAPTableData = {{"shop_enabled", "true", "", "", "", "", 0, ""},
                              {"", "", "Gems", "", "", "Gold", 100, "com.castle.gold100"}};
    const auto *item = iap.GetShopItemByProductId("com.castle.gold100");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ShopItemAmount, 100);
    EXPECT_EQ(iap.GetShopItemByProductId("com.castle.none"), nullptr);
}

TEST(AdConfig, ReadsSettingsAndResolvesRewards) {
    game::CurrencyData gold;
    gold.SetIdentity("Game/Currency/Gold", "Gold");
    // The table does not know the currencies; the caller supplies this function. A null result
    // means that the id is unknown and makes the read fail. The amounts point at gold, which must
    // outlive them.
    auto resolve = [&](const std::string &id, int32_t amount) -> game::CurrencyAmountPtr {
        if (id != "Gold")
            return nullptr;
        return std::make_shared<game::CurrencyAmount>(&gold, amount);
    };
    game::AdConfig ads;
    std::vector<std::string> errors;
    ASSERT_TRUE(ads.ReadJson(R"({"type": "AdConfig", "fields": {"adEventDelayTime": 60, "rw_chest_cooldown_time": 300,
                                 "rewardSquadAddGold": {"Id": "Gold", "Amount": 50}}})",
                             "AdsData.json", resolve, errors));
    EXPECT_EQ(ads.AdEventDelayTime(), 60.0f);
    // The text does not name this setting, so 90 is its default. A reward that is not named stays
    // null.
    EXPECT_EQ(ads.AdEventInactivityTime(), 90.0f);
    EXPECT_EQ(ads.RwChestCooldownTime(), 300);
    ASSERT_NE(ads.RewardSquadAddGold(), nullptr);
    EXPECT_EQ(ads.RewardSquadAddGold()->Amount(), 50);
    EXPECT_EQ(ads.RewardMarketAddGold(), nullptr);

    // The delay of 5 is valid and comes before the unknown currency. It must still not be stored,
    // so values are kept aside until the whole text is accepted.
    EXPECT_FALSE(ads.ReadJson(
        R"({"type": "AdConfig", "fields": {"adEventDelayTime": 5, "rewardUpgradesAddGold": {"Id": "Marble", "Amount": 1}}})",
        "AdsData.json", resolve, errors));
    EXPECT_EQ(errors.back(), "AdsData.json /fields/rewardUpgradesAddGold/Id: unknown currency \"Marble\"");
    EXPECT_EQ(ads.AdEventDelayTime(), 60.0f) << "a rejected text changes nothing";
}

TEST(GameConfigSettings, ReadByFieldNameWithEnumNamesAndColours) {
    game::GameConfig config;
    std::vector<std::string> errors;
    ASSERT_TRUE(config.ReadJson(R"({"type": "GameConfig", "fields": {"buildType": "Release", "showHealthBars": 2,
                                    "missionsEnabled": false, "playerStackMaxHeight": 12, "documentID": "sheet",
                                    "respawnMainPlayerDelay": 1.5, "enemyColor": "#ff000080"}})",
                                "GameData.json", errors))
        << errors.front();
    EXPECT_EQ(config.DocumentId(), "sheet");
    // The last two hex digits are the alpha: 80 is 128, which gives 128 / 255, about 0.5.
    EXPECT_EQ(config.EnemyColor(), (engine::Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
    EXPECT_EQ(config.BuildType(), game::EBuildType::Release);
    // An enumeration may be given by name, as buildType is, or by number, as here: 2 is
    // HealthNotFull.
    EXPECT_EQ(config.ShowHealthBars(), game::EShowHealthBars::HealthNotFull);
    EXPECT_FALSE(config.MissionsEnabled());
    EXPECT_EQ(config.PlayerStackMaxHeight(), 12);
    EXPECT_EQ(config.RespawnMainPlayerDelay(), 1.5f);
    EXPECT_EQ(config.DefaultCameraPreset(), 2) << "unnamed settings keep their defaults";

    EXPECT_FALSE(
        config.ReadJson(R"({"type": "GameConfig", "fields": {"playerStackMaxHeight": 3, "playerColor": "blue"}})",
                        "GameData.json", errors));
    EXPECT_EQ(errors.back(), "GameData.json /fields/playerColor: expected \"#rrggbbaa\", got \"blue\"");
    // Asset fields are strict about types: a 3 in quotes is refused, although the key and value
    // rows of the tables carry their numbers as text.
    EXPECT_FALSE(
        config.ReadJson(R"({"type": "GameConfig", "fields": {"playerStackMaxHeight": "3"}})", "GameData.json", errors));
    EXPECT_EQ(errors.back(), "GameData.json /fields/playerStackMaxHeight: expected 32-bit integer, got \"3\"");
    EXPECT_EQ(config.PlayerStackMaxHeight(), 12) << "a rejected text changes nothing";
}

TEST(GameConfigSettings, ReferencesReadAsPathsForTheLoaderToBind) {
    game::GameConfig config;
    std::vector<std::string> errors;
    ASSERT_TRUE(config.ReadJson(R"({"type": "GameConfig", "fields": {
        "mainTheme": "SoundsData/Music/MainTheme", "buildingBuildIdRateUs": "Castle",
        "leaderSquadFormations": ["Prefabs/Level/Formation", null],
        "analyticsBuildingsForLevelComplete": ["Game/Buildings/Castle", "Sawmill"],
        "fxRewardCurrencyFlyToResourcePanel": null, "vfxPrefabCharacterUpgrade": "",
        "_availableLanguages": ["English"],
        "_poolItems": [{"PoolItemGameObject": "Prefabs/Fx/Dust", "Count": 4}, {"PoolItemGameObject": "Prefabs/Fx/Spark"}]}})",
                                "Game/ConfigsData/GameData.json", errors))
        << errors.front();
    const game::GameConfig::References &refs = config.Refs();
    EXPECT_EQ(refs.file, "Game/ConfigsData/GameData.json");
    EXPECT_EQ(refs.mainTheme, "SoundsData/Music/MainTheme");
    EXPECT_EQ(refs.buildingBuildIdRateUs, "Castle");
    // A null element becomes an empty text instead of being dropped, so the entries after it would
    // keep their positions.
    EXPECT_EQ(refs.leaderSquadFormations, (std::vector<std::string>{"Prefabs/Level/Formation", ""}));
    // Paths and bare ids may be mixed and are stored as written; nothing is looked up while
    // reading.
    EXPECT_EQ(refs.analyticsBuildingsForLevelComplete, (std::vector<std::string>{"Game/Buildings/Castle", "Sawmill"}));
    EXPECT_EQ(refs.fxRewardCurrencyFlyToResourcePanel, "");
    ASSERT_EQ(refs.poolItems.size(), 2u);
    EXPECT_EQ(refs.poolItems[0].prefab, "Prefabs/Fx/Dust");
    EXPECT_EQ(refs.poolItems[0].count, 4);
    // A pool item without a count gets 0, but a negative count is refused, as the list of wrong
    // members shows.
    EXPECT_EQ(refs.poolItems[1].count, 0);
    EXPECT_EQ(config.MainTheme(), nullptr) << "binding is the loader's";

    game::PoolItem dust{nullptr, 4};
    // The second item is a temporary and is later read through a pointer, so the config must hold
    // the items itself.
    config.SetOwnedPoolItems({dust, {nullptr, 2}});
    ASSERT_EQ(config.PoolItems().size(), 2u);
    EXPECT_EQ(config.PoolItems()[1]->Count, 2);

    // A reference of the wrong type rejects the text and changes nothing.
    const std::pair<const char *, const char *> wrong[] = {
        {R"("mainTheme": 3)", "/fields/mainTheme: expected string, got 3"},
        {R"("leaderSquadFormations": "Prefabs/Level/Formation")",
         "/fields/leaderSquadFormations: expected a list of strings, got \"Prefabs/Level/Formation\""},
        {R"("analyticsBuildingsForLevelComplete": ["Castle", 7])",
         "/fields/analyticsBuildingsForLevelComplete/1: expected string, got 7"},
        {R"("_availableLanguages": [true])", "/fields/_availableLanguages/0: expected string, got true"},
        {R"("_poolItems": [{"PoolItemGameObject": "Prefabs/Fx/Dust", "Count": -1}])",
         "/fields/_poolItems/0/Count: expected a count, got -1"},
        {R"("_poolItems": ["Prefabs/Fx/Dust"])", "/fields/_poolItems/0: expected {\"PoolItemGameObject\": string, "
                                                 "\"Count\": integer}, got \"Prefabs/Fx/Dust\""},
    };
    for (auto [member, problem] : wrong) {
        errors.clear();
        // A valid reference to Keep precedes the wrong member each time. The stored value must
        // remain Castle from the first read, so no part of the rejected text is kept.
        std::string text =
            std::string(R"({"type": "GameConfig", "fields": {"buildingBuildIdRateUs": "Keep", )") + member + "}}";
        EXPECT_FALSE(config.ReadJson(text, "GameData.json", errors)) << member;
        ASSERT_EQ(errors.size(), 1u) << member;
        EXPECT_EQ(errors.front(), std::string("GameData.json ") + problem);
        EXPECT_EQ(config.Refs().buildingBuildIdRateUs, "Castle") << member;
    }
}

TEST(BuildingDataAsset, LevelPricesAndRequirementsReadWithTheirIds) {
    game::BuildingData castle;
    // The JSON carries no id of its own. The Castle found in the data afterwards comes from this
    // identity, which is set before the read.
    castle.SetIdentity("Game/Buildings/Castle", "Castle");
    std::vector<std::string> errors;
    ASSERT_TRUE(castle.ReadJson(R"({"type": "BuildingData", "fields": {"shouldTransfer": true, "maxLevel": 3,
        "pricesBuild": [{"Id": "Wood", "Amount": 4}], "addCurrencyOnBuild": null,
        "requiredBuildings": [{"BuildingId": "Keep", "Level": 2}]}})",
                                "Castle.json", errors));
    const game::BuildingDataJson &data = castle.Refs().data;
    EXPECT_EQ(data.Id, "Castle");
    EXPECT_EQ(data.MaxLevel, 3);
    ASSERT_EQ(data.PricesBuild.size(), 1u);
    EXPECT_EQ(data.PricesBuild[0]->Id(), "Wood");
    EXPECT_EQ(data.PricesBuild[0]->Amount(), 4);
    // A null list is accepted and reads as an empty one.
    EXPECT_TRUE(data.AddCurrencyOnBuild.empty());
    ASSERT_EQ(data.RequiredBuildings.size(), 1u);
    EXPECT_EQ(data.RequiredBuildings[0].BuildingId(), "Keep");
    EXPECT_TRUE(castle.ShouldTransfer());

    // The flag changes to false before the bad amount is reached, so a true afterwards proves that
    // nothing was stored early.
    EXPECT_FALSE(castle.ReadJson(R"({"type": "BuildingData", "fields": {"shouldTransfer": false,
        "pricesBuild": [{"Id": "Wood", "Amount": "4"}]}})",
                                 "Castle.json", errors));
    EXPECT_EQ(errors.back(), "Castle.json /fields/pricesBuild/0/Amount: expected 32-bit integer, got \"4\"");
    EXPECT_TRUE(castle.ShouldTransfer()) << "a rejected text changes nothing";
    EXPECT_EQ(castle.Refs().data.MaxLevel, 3);
}

} // namespace
