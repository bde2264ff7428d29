/*
 * Runs the config hub against fake resources and a fake SDK record, and checks where table rows
 * and switches come from. SetUp registers the fixture's tables and local texts by path and hands
 * both sources to the hub. A test then alters the remote record or a local text, runs the overlay
 * or the local apply, and looks at the same table objects, the list of requested texts and the
 * captured log. A rejected remote text gives way to the local one, and a rejected local text
 * leaves the old rows in place.
 */
#include "FakeConfigResources.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/ConfigIAP.h"
#include "game/config/tables/ConfigOffers.h"
#include "game/config/tables/ConfigScheme.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/LevelsConfig.h"
#include "game/config/tables/Placeholders.h"
#include "game/config/tables/RemoteConfigOverlay.h"
#include "game/config/tables/RemoteGameConfigSource.h"

#include "sdk/vexolt/VexoltGameConfig.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

namespace {

using game::ETableTextOrigin;
using game::GameConfig;
using game::testing::FakeConfigResources;

// The record is public and handed out by reference, so a test can change a field between two calls
// and the hub sees the new value at its next read. A test that leaves it alone gets the SDK's own
// defaults.
class FakeRemote final : public game::IRemoteGameConfigSource {
public:
    sdk::VexoltGameConfig record;
    const sdk::VexoltGameConfig &RemoteGameConfig() const override { return record; }
};

// Every table asset of the hub, each local text one recognisable row, and
// the order in which texts are asked for.
class RemoteOverlayTest : public testing::Test {
protected:
    // Wraps the shared fake instead of changing it: the calls are passed straight on, and LoadText
    // alone also keeps a record.
    class Resources final : public game::IConfigResources {
    public:
        FakeConfigResources fake;
        std::vector<std::string> textRequests;

        engine::Asset *Load(const std::string &path) override { return fake.Load(path); }
        std::vector<engine::Asset *> LoadAll(const std::string &folder) override { return fake.LoadAll(folder); }
        bool IsAlive(const engine::Asset *asset) const override { return fake.IsAlive(asset); }
        // The path is noted before the fake is asked, so a request for a text that does not exist
        // is recorded too. Repeated requests stay in the list, which lets a test check both order
        // and count.
        std::optional<std::string> LoadText(const std::string &path) override {
            textRequests.push_back(path);
            return fake.LoadText(path);
        }
        std::vector<game::CharacterTemplateInfo> LoadCharacterTemplates(const std::string &f) override {
            return fake.LoadCharacterTemplates(f);
        }
        std::vector<game::NamedSprite> LoadSprites(const std::string &f) override { return fake.LoadSprites(f); }
        engine::SceneObject *Instantiate(const engine::Template *p) override { return fake.Instantiate(p); }
    };

    // Counts the market rebuilds the apply asks for.
    class RecordingMarkets final : public game::MarketsData {
    public:
        int applied = 0;
        // Replaces the real rebuild, so after an apply the market rows may be loaded but nothing
        // is derived from them. A test can check only how often it was asked for.
        void ApplyData() override { ++applied; }
    };

    // Order matters for the tests: SetUp fills in the whole set of assets and texts before a test
    // body runs, so a test that wants a broken or missing local text changes the map afterwards.
    void SetUp() override {
        auto &fake = resources.fake;
        // The map holds the addresses of the fixture's own members. What the hub loads by path is
        // therefore the very object that a test fills or inspects directly.
        fake.assets[GameConfig::PathGameData] = &config;
        fake.assets[GameConfig::PathMissionsData] = &missions;
        fake.assets[GameConfig::PathMarketsData] = &markets;
        fake.assets[GameConfig::PathRwChestData] = &chests;
        fake.assets[GameConfig::PathAdsData] = &ads;
        fake.assets[GameConfig::PathIapData] = &iap;
        fake.assets[GameConfig::PathOffersData] = &offers;
        fake.assets[GameConfig::PathRwUiOfferData] = &uiOffers;
        fake.assets[GameConfig::PathBallistaData] = &ballista;
        fake.assets[GameConfig::PathLevelsData] = &levels;
        fake.assets[GameConfig::PathIslandsData] = &islands;
        fake.assets[GameConfig::PathMapData] = &map;
        fake.assets[GameConfig::PathCharactersData] = &characters;
        fake.assets[GameConfig::PathKeepsData] = &keeps;
        fake.assets[GameConfig::PathHousesData] = &houses;
        fake.assets[GameConfig::PathConvertersData] = &converters;
        auto &texts = fake.texts;
        // The two building texts are empty lists, as no building asset is registered above. They
        // are still requested and so count among the 18 texts.
        texts[GameConfig::PathJsonBuildingsData] = "[]";
        texts[GameConfig::PathJsonBuildingsUpgradeData] = "[]";
        // One row per table is enough to show that a text was applied. Where a remote text
        // competes, the value differs: the chest row says local here and remote in the test that
        // replaces it.
        texts[GameConfig::PathJsonMissionsData] = R"([{"Number": 1}])";
        texts[GameConfig::PathJsonMarketsData] = R"([{"BuildingID": "Market"}])";
        texts[GameConfig::PathJsonRwChestData] = R"([{"RWChestID": "local"}])";
        texts[GameConfig::PathJsonAdsData] = R"([{"Key": "adEventDelayTime", "Value": "30"}])";
        texts[GameConfig::PathJsonIapData] = R"([{"Key": "noads_enabled", "Value": "true"}])";
        texts[GameConfig::PathJsonOffersData] = R"([{"SpecialOffers_ID": "local"}])";
        texts[GameConfig::PathJsonGameData] = R"([{"Key": "respawnMainPlayerDelay", "Value": "4"}])";
        texts[GameConfig::PathJsonRwUiOfferData] = R"([{"Currency": "local"}])";
        texts[GameConfig::PathJsonBallistaData] = R"([{"BallistaReqXP": 5}])";
        texts[GameConfig::PathJsonLevelsData] = R"([{"XPLevels": "100"}])";
        texts[GameConfig::PathJsonIslandsData] = R"([{"IslandScene": "local"}])";
        texts[GameConfig::PathJsonMapData] = R"([{"LandId": 1}])";
        texts[GameConfig::PathJsonCharactersData] = R"([{"CharacterID": ""}])";
        texts[GameConfig::PathJsonKeepsData] = R"([{"BuildingID": "Keep"}])";
        texts[GameConfig::PathJsonHousesData] = R"([{"BuildingID": "House"}])";
        texts[GameConfig::PathJsonConvertersData] = R"([{"ResourceDisposeCur": "Wood"}])";
        // The hub is given pointers, not copies. Both objects are declared before config, so they
        // are destroyed after it.
        config.SetResources(&resources);
        config.SetRemoteConfigSource(&remote);
    }

    // Turns the local switch on the way the shipped asset would.
    void EnableRemoteConfig() { GameConfig::ConfigSchemeApplyData(config, {{"useRemoteConfig", "true"}}); }

    Resources resources;
    FakeRemote remote;
    GameConfig config;
    game::MissionsData missions;
    RecordingMarkets markets;
    game::RwChestsData chests;
    game::AdConfig ads;
    game::ConfigIAP iap;
    game::ConfigOffers offers;
    game::RwUiOfferData uiOffers;
    game::BallistaData ballista;
    game::LevelsConfig levels;
    game::IslandsData islands;
    game::MapData map;
    game::CharactersData characters;
    game::KeepsData keeps;
    game::HousesData houses;
    game::ConvertersData converters;
    // Members are built before SetUp runs, so the capture also holds what SetUp logs. Tests that
    // count lines rely on SetUp being quiet.
    engine::LogCapture log;
};

TEST_F(RemoteOverlayTest, TablesApplyInOverlayOrder) {
    // Pairs by position with the list of texts below: entry i in both belongs to the same table,
    // so buildings_data goes with Json/BuildingsData. A table added to the hub needs an entry at
    // the same place in both lists.
    const std::vector<std::string> order = {"buildings_data",  "buildings_upgrade_data",
                                            "missions_data",   "markets_data",
                                            "rw_chest_data",   "ads_data",
                                            "iap_data",        "offers_data",
                                            "game_data",       "rw_ui_offer_data",
                                            "ballista_data",   "levels_data",
                                            "islands_data",    "map_data",
                                            "characters_data", "keeps_data",
                                            "houses_data",     "converters_data"};
    const std::vector<std::string> texts = {"Json/BuildingsData",  "Json/BuildingsUpgradeData",
                                            "Json/MissionsData",   "Json/MarketsData",
                                            "Json/RwChestData",    "Json/AdsData",
                                            "Json/IapData",        "Json/OffersData",
                                            "Json/GameData",       "Json/RwUiOfferData",
                                            "Json/BallistaData",   "Json/LevelsData",
                                            "Json/IslandsData",    "Json/MapData",
                                            "Json/CharactersData", "Json/KeepsData",
                                            "Json/HousesData",     "Json/ConvertersData"};
    // Stops the test if the sizes differ, because the loop indexes both lists with the same i.
    ASSERT_EQ(GameConfig::OverlayTables().size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(GameConfig::OverlayTables()[i].remoteKey, order[i]) << i;

    config.ApplyLocalTables();
    // Comparing whole lists checks three things at once: the order, that no text is skipped and
    // that none is asked for twice.
    EXPECT_EQ(resources.textRequests, texts);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(RemoteOverlayTest, LocalSwitchOffChangesNothingAndSwitchesReadLocal) {
    // Local and remote values are chosen to disagree: missions are off here and on in the record,
    // and the camera preset is 5 here while the SDK default is 2. A read from the wrong side would
    // show.
    GameConfig::ConfigSchemeApplyData(config, {{"missionsEnabled", "false"}, {"defaultCameraPreset", "5"}});
    remote.record.missions_enabled = 1;
    remote.record.game_data = R"([{"Key": "respawnMainPlayerDelay", "Value": "9"}])";
    bool isApplyRemoteData = false;

    EXPECT_FALSE(game::RemoteConfigOverlay::Run(config, isApplyRemoteData));

    EXPECT_FALSE(isApplyRemoteData);
    EXPECT_TRUE(resources.textRequests.empty());
    // The remote game rows must not even be stored. Had the overlay run, this table would hold the
    // respawn row with the value 9.
    EXPECT_TRUE(config.ConfigTableData.empty());
    EXPECT_FALSE(config.MissionsEnabled()) << "the local field decides";
    EXPECT_EQ(config.CameraPreset(), 5);
    EXPECT_FALSE(config.IsRateUsEnabled()) << "the rate-the-app popup needs remote configuration";
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u) << "no camera-preset line";
    EXPECT_EQ(lines[0].text, "[GameSceneInstallers] UseRemoteConfig = False");
}

TEST_F(RemoteOverlayTest, SdkDefaultsApplyEveryLocalTextOnceAndTurnEverySwitchOn) {
    EnableRemoteConfig();
    // The local switches are turned off and the preset set to 5, so the values checked at the end
    // can come only from the SDK defaults, not from local fields that happen to agree.
    GameConfig::ConfigSchemeApplyData(config, {{"missionsEnabled", "false"},
                                               {"uiHintArrowEnable", "false"},
                                               {"gameMapEnable", "false"},
                                               {"ballistaPromoButtonEnable", "false"},
                                               {"currencyOffersEnabled", "false"},
                                               {"defaultCameraPreset", "5"}});
    bool isApplyRemoteData = false;
    // Starts at a value the callback cannot produce here. If the callback were never called, 99
    // would remain and the check for 0 would fail.
    size_t textsBeforeMark = 99;

    // The callback runs once the overlay has decided to apply but before it asks for a text.
    // Setting the flag there means that a second call during or after the apply finds it already
    // set.
    EXPECT_TRUE(game::RemoteConfigOverlay::Run(config, isApplyRemoteData, [&] {
        textsBeforeMark = resources.textRequests.size();
        isApplyRemoteData = true;
    }));

    EXPECT_EQ(textsBeforeMark, 0u) << "the once-per-run flag is set before the first table";
    EXPECT_EQ(resources.textRequests.size(), 18u) << "the SDK holds no text: every table from its local text";
    EXPECT_EQ(missions.MissionsDatas.size(), 1u);
    EXPECT_EQ(markets.applied, 1);
    EXPECT_EQ(chests.RwChestsTableData.at(0).RWChestID, "local");
    EXPECT_EQ(ads.AdEventDelayTime(), 30.0f);
    EXPECT_TRUE(iap.NoAdsEnabled());
    EXPECT_EQ(offers.ConfigOffersData.size(), 1u);
    // The game settings row is applied like any other table: with no remote game_data text, the 4
    // comes from the local row that SetUp registered.
    EXPECT_EQ(config.RespawnMainPlayerDelay(), 4.0f);
    EXPECT_EQ(uiOffers.RwUiOfferTableData.size(), 1u);
    EXPECT_EQ(ballista.BallistaTableData.at(0).BallistaReqXP, 5);
    // The text names just 100; the leading 0 is added by the table itself as the threshold of the
    // first level.
    EXPECT_EQ(levels.XpLevels, (std::vector<int32_t>{0, 100}));
    EXPECT_EQ(islands.SceneOrder, std::vector<std::string>{"local"});
    EXPECT_EQ(map.TableData.size(), 1u);
    EXPECT_EQ(characters.TableData.size(), 1u);
    // Keeps, houses and converters are checked through their lookups rather than their rows, which
    // shows that the data derived from the rows was rebuilt as well.
    EXPECT_EQ(keeps.GetBotDamageData().count("Keep"), 1u);
    EXPECT_EQ(houses.GetBotPurchaseMult().count("House"), 1u);
    EXPECT_EQ(converters.GetAvailableDataByLevel(0).size(), 1u);

    EXPECT_TRUE(config.MissionsEnabled());
    EXPECT_TRUE(config.UiHintArrowEnable());
    EXPECT_TRUE(config.IsGameMapEnabled());
    EXPECT_TRUE(config.IsBallistaPromoButtonEnabled());
    EXPECT_TRUE(config.IsCurrencyOffersEnabled());
    EXPECT_EQ(config.CameraPreset(), 2);
    EXPECT_TRUE(log.Contains("[GameSceneInstallers] UseRemoteConfig = True"));
    EXPECT_TRUE(log.Contains("[GameSceneInstallers] Vexolt gameConfig camera_preset = 2"));

    // A second level in the same run: the lines again, the tables not.
    ads.AdConfigTableData.clear();
    // The flag is now true, so the call returns false and applies nothing. The cleared ad rows
    // serve as a marker: another apply would fill them again and push the request count past 18.
    EXPECT_FALSE(game::RemoteConfigOverlay::Run(config, isApplyRemoteData));
    EXPECT_EQ(resources.textRequests.size(), 18u);
    EXPECT_TRUE(ads.AdConfigTableData.empty());
}

TEST_F(RemoteOverlayTest, SwitchesReadTheSdkAtEachUse) {
    EnableRemoteConfig();
    game::BuildingData castle;
    // Just the value 1 means on. With 2 and -1 among the cases, a test for nonzero or for greater
    // than zero would fail.
    const struct {
        int32_t remoteValue;
        bool on;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto &c : cases) {
        // The overlay is never run in this test. The record is changed and read back at once, so a
        // switch value cached at load time would be caught by the second case.
        remote.record.missions_enabled = c.remoteValue;
        remote.record.rateus_enabled = c.remoteValue;
        EXPECT_EQ(config.MissionsEnabled(), c.on) << "missions_enabled " << c.remoteValue;
        // Stays off even when the record says 1, since the popup also needs a building and none is
        // bound here.
        EXPECT_FALSE(config.IsRateUsEnabled()) << "no building set for the popup";
    }
    remote.record.camera_preset = 7;
    EXPECT_EQ(config.CameraPreset(), 7);
}

TEST_F(RemoteOverlayTest, RemoteTextsReplaceLocalOnesAndBadOnesFallBack) {
    EnableRemoteConfig();
    // Covers the three outcomes of a remote text: the chest text is good and wins, the keeps text
    // is well-formed but has a number where a string belongs, and the houses text cannot be parsed
    // at all.
    remote.record.rw_chest_data = R"([{"RWChestID": "remote"}])";
    remote.record.keeps_data = R"([{"BuildingID": 12}])"; // wrong member type
    remote.record.houses_data = "{not json";
    bool isApplyRemoteData = false;

    game::RemoteConfigOverlay::Run(config, isApplyRemoteData);

    EXPECT_EQ(chests.RwChestsTableData.at(0).RWChestID, "remote");
    EXPECT_EQ(keeps.GetBotDamageData().count("Keep"), 1u) << "the local rows replace a rejected remote text";
    EXPECT_EQ(houses.GetBotPurchaseMult().count("House"), 1u);
    // The path leads to the spot: /0 is the first row and BuildingID the member in it. A text that
    // cannot be parsed has no such spot, so the houses message gives just a slash.
    EXPECT_TRUE(log.Contains("ApplyKeepsData error remote keeps_data /0/BuildingID: expected string or null"))
        << "the problem names the table and the JSON path";
    EXPECT_TRUE(log.Contains("ApplyKeepsData remote text keeps_data rejected; applying the local text Json/KeepsData"));
    EXPECT_TRUE(log.Contains("ApplyHousesData error remote houses_data /: not well-formed JSON"));
    EXPECT_EQ(std::count(resources.textRequests.begin(), resources.textRequests.end(), "Json/RwChestData"), 0)
        << "a good remote text needs no local text";
}

TEST_F(RemoteOverlayTest, BrokenOrMissingLocalTextKeepsTheRows) {
    // Rows placed here by hand stand for those already in the asset. The name Old appears in no
    // local text, so finding it afterwards proves that the rows were not replaced.
    keeps.KeepsTableData = {{"Old", 1.0f, "Wood"}};
    // The first row is valid and only the second is broken. A reader that stored rows as it went
    // would leave Keep in the table; the text must be checked as a whole before the old rows are
    // given up.
    resources.fake.texts[GameConfig::PathJsonKeepsData] = R"([{"BuildingID": "Keep"}, {"ObjDamage": "high"}])";
    houses.HousesTableData = {{"Old", 1.0f}};
    resources.fake.texts.erase(GameConfig::PathJsonHousesData);

    // Keeps and houses come just before converters in the overlay order, so the converters check
    // at the end shows that neither failure stops the run.
    config.ApplyLocalTables();

    ASSERT_EQ(keeps.KeepsTableData.size(), 1u);
    EXPECT_EQ(keeps.KeepsTableData[0].BuildingID, "Old");
    ASSERT_EQ(houses.HousesTableData.size(), 1u);
    EXPECT_TRUE(log.Contains("Json/KeepsData.json /1/ObjDamage: expected 32-bit float"));
    EXPECT_TRUE(log.Contains("LoadTxt error not found text asset Json/HousesData"));
    EXPECT_EQ(converters.ConvertersTableData.size(), 1u) << "the tables after a broken one still apply";
}

TEST_F(RemoteOverlayTest, KeyValueRowsByCaller) {
    // Game settings: blank values are skipped, so the field stays.
    config.ConfigTableData = {{"respawnMainPlayerDelay", "2.5", "", "", "", ""}};
    config.ApplyData();
    EXPECT_EQ(config.RespawnMainPlayerDelay(), 2.5f);
    // Applying the rows again does not reset the fields first. The blank value is skipped and 2.5
    // from the previous apply is still there.
    config.ConfigTableData = {{"respawnMainPlayerDelay", "", "", "", "", ""}};
    config.ApplyData();
    EXPECT_EQ(config.RespawnMainPlayerDelay(), 2.5f);

    // Ads: only keyless rows are skipped, so a blank value sets 0.
    ASSERT_TRUE(config.ApplyAdConfigData(R"([{"Key": "adEventDelayTime", "Value": ""}, {"Key": "", "Value": "7"}])"));
    // Both rules show in one value: the blank text wrote 0, and the 7 from the row without a key
    // was not written over it.
    EXPECT_EQ(ads.AdEventDelayTime(), 0.0f);
    EXPECT_EQ(ads.AdConfigTableData.size(), 2u) << "the rows themselves stay";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(RemoteOverlayTest, KeyValueRowsThatCannotApplyWarnAndTheRestApplies) {
    // Four ways to fail: an unknown name, a name that differs only in the case of its first
    // letter, a field of a type that rows cannot set, and a text that names no value of the
    // enumeration.
    const struct {
        const char *key;
        const char *value;
        const char *warning;
    } cases[] = {
        {"noSuchField", "1",
         "[GameConfig] ConfigSchemeApplyData ApplyData error : not found field noSuchField; target : GameConfig"},
        {"RespawnMainPlayerDelay", "1",
         "[GameConfig] ConfigSchemeApplyData ApplyData error : not found field RespawnMainPlayerDelay; target : "
         "GameConfig"},
        {"playerColor", "#ffffffff",
         "[GameConfig] ConfigSchemeApplyData ApplyData error : field playerColor of GameConfig is no text, number, "
         "boolean or enumeration; left unchanged"},
        {"showHealthBars", "Sometimes",
         "[GameConfig] ConfigSchemeApplyData ApplyData error : value \"Sometimes\" names no EShowHealthBars for field "
         "showHealthBars; target : GameConfig"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // A new capture for each case lets the test ask for exactly one line, with no warnings
        // left from the case before.
        engine::LogCapture own;
        GameConfig fresh;
        // The good row comes second on purpose. If the bad row ended the loop, hideHealthBarTime
        // would not become 3.5.
        GameConfig::ConfigSchemeApplyData(fresh, {{c.key, c.value}, {"hideHealthBarTime", "3.5"}});
        auto lines = own.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
        EXPECT_EQ(lines[0].text, c.warning);
        EXPECT_EQ(fresh.HideHealthBarTime(), 3.5f) << "the next row still applies";
        EXPECT_EQ(fresh.ShowHealthBars(), game::EShowHealthBars::Always) << "the field is left as it was";
    }
}

TEST_F(RemoteOverlayTest, RemoteRowsSetOnlyRemoteTunableSettings) {
    EnableRemoteConfig();
    // The three protected keys come first and the tunable one last, so the delay of 6 also proves
    // that a rejected row does not stop those after it.
    remote.record.game_data = R"([{"Key": "buildType", "Value": "Release"}, {"Key": "firebasedb", "Value": "https://x"},
        {"Key": "useRemoteConfig", "Value": "false"}, {"Key": "respawnMainPlayerDelay", "Value": "6"}])";
    remote.record.ads_data = R"([{"Key": "adEventInactivityTime", "Value": "12"}])";
    // The check after the run means something only if the starting value differs from the Release
    // in the remote row, so the test stops here if the default changes.
    ASSERT_EQ(config.BuildType(), game::EBuildType::Debug);
    bool isApplyRemoteData = false;

    game::RemoteConfigOverlay::Run(config, isApplyRemoteData);

    EXPECT_EQ(config.BuildType(), game::EBuildType::Debug);
    EXPECT_EQ(config.Firebasedb(), "");
    // The remote row tried to switch remote configuration off. Had it been accepted, later reads
    // would have gone back to the local fields.
    EXPECT_TRUE(config.UseRemoteConfig());
    EXPECT_EQ(config.RespawnMainPlayerDelay(), 6.0f);
    EXPECT_EQ(ads.AdEventInactivityTime(), 12.0f);
    for (const char *key : {"buildType", "firebasedb", "useRemoteConfig"}) {
        EXPECT_TRUE(log.Contains(std::string("ConfigSchemeApplyData ApplyData error : remote row rejected for field ") +
                                 key + "; target : GameConfig"))
            << key;
    }

    // The same row from the shipped text keeps its rule.
    config.ApplyGameConfigData(R"([{"Key": "buildType", "Value": "Release"}])", ETableTextOrigin::Local);
    // The origin decides, not the key alone: the buildType row refused from the remote text is
    // accepted when passed as local.
    EXPECT_EQ(config.BuildType(), game::EBuildType::Release);
}

TEST_F(RemoteOverlayTest, PurchaseRowsApplyTheirPairs) {
    ASSERT_TRUE(config.ApplyConfigIAPData(R"([{"Key": "noads_delay_show", "Value": "1,5"},
        {"Key": "shop_enabled", "Value": ""}, {"ShopItem": "pack", "ShopItemAmount": 3}])"));
    // A comma is read as the decimal sign, so the text 1,5 becomes 1.5.
    EXPECT_EQ(iap.NoAdsDelayShow(), 1.5f);
    // A blank value reads as false here, unlike the game settings, where a blank row is skipped.
    EXPECT_FALSE(iap.ShopEnabled());
    // The shop item row has no key. It stays in the table for lookups by product, but sets no
    // field and gives no warning.
    EXPECT_EQ(iap.ConfigIAPTableData.size(), 3u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

} // namespace
