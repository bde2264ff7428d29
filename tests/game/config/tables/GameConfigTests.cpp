/*
 * Exercises the loading, caching and lookup rules of GameConfig against a fake resource source,
 * then the way GameConfigHelper shares one config. The GameConfigTest cases put addresses of local
 * objects into the fake's maps, call the config and compare returned pointers, load counters and
 * captured log text. Much of the checking is about when a result is kept: some caches hold even an
 * empty result, others ask again until something turns up. The helper cases work on static state,
 * so their fixture clears it after the test body.
 */
#include "game/config/tables/GameConfig.h"

#include "FakeConfigResources.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/ConfigIAP.h"
#include "game/config/tables/GameConfigHelper.h"
#include "game/config/tables/LevelsConfig.h"
#include "game/config/tables/Placeholders.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using game::CurrencyAmount;
using game::GameConfig;
using game::testing::FakeConfigResources;
using game::testing::Token;

// GoogleTest builds a new fixture for each test, so caches, counters and the log start empty.
// Members are destroyed in reverse order, which lets config go before the resources and currencies
// it points to.
class GameConfigTest : public testing::Test {
protected:
    void SetUp() override {
        // Lookups use the second argument: GetCurrencyData("Wood") has to return this object,
        // whatever its path is.
        wood.SetIdentity("Game/Currency/Wood", "Wood");
        gold.SetIdentity("Game/Currency/Gold", "Gold");
        // A test that needs other currencies must replace this list before its first currency
        // lookup, because the dictionary is built once.
        resources.folders[GameConfig::FolderCurrency] = {&wood, &gold};
        config.SetResources(&resources);
    }

    game::CurrencyData wood;
    game::CurrencyData gold;
    FakeConfigResources resources;
    GameConfig config;
    engine::LogCapture log;
};

TEST_F(GameConfigTest, TableAccessorLoadsOnceRetriesWhileAbsentAndReloadsWhenDestroyed) {
    // A null result is not remembered, so these two calls cost two loads.
    EXPECT_EQ(config.GetMissionsData(), nullptr);
    EXPECT_EQ(config.GetMissionsData(), nullptr);
    EXPECT_EQ(resources.loads[GameConfig::PathMissionsData], 2) << "an absent table is asked for again";

    game::MissionsData missions;
    resources.assets[GameConfig::PathMissionsData] = &missions;
    // This call makes the third load and keeps the pointer; the one after it is served from the
    // held pointer, so the counter stays at 3.
    EXPECT_EQ(config.GetMissionsData(), &missions);
    EXPECT_EQ(config.GetMissionsData(), &missions);
    EXPECT_EQ(resources.loads[GameConfig::PathMissionsData], 3) << "a held table is not loaded again";

    game::MissionsData replacement;
    // The object itself is still alive on the stack. Just its address is marked as destroyed,
    // which is enough to make the accessor drop the held pointer and load the replacement.
    resources.destroyed.insert(&missions);
    resources.assets[GameConfig::PathMissionsData] = &replacement;
    EXPECT_EQ(config.GetMissionsData(), &replacement);
}

TEST_F(GameConfigTest, WrongTypedAssetAtPathReadsAsAbsent) {
    // A table of another type sits at the ads path. The accessor has to check the type of what it
    // loaded, since a blind cast would hand out a MissionsData as ad settings.
    game::MissionsData notAds;
    resources.assets[GameConfig::PathAdsData] = &notAds;
    EXPECT_EQ(config.GetAdConfigData(), nullptr);
}

TEST_F(GameConfigTest, StartUpLoadFillsRowsOnceAndAccessorsDoNotReread) {
    game::LevelsConfig levels;
    resources.assets[GameConfig::PathLevelsData] = &levels;
    // XPLevels arrives as text and LevelUpgrades as a number. The derived XpLevels list starts
    // with an extra 0, so two rows give three entries: 0, 100, 250.
    resources.texts[GameConfig::PathJsonLevelsData] =
        R"([{"XPLevels": "100", "LevelUpgrades": 1}, {"XPLevels": "250", "LevelUpgrades": 2}])";

    config.ApplyLocalTables();
    ASSERT_EQ(config.GetLevelsConfigData(), &levels);
    EXPECT_EQ(levels.LevelsConfigData.size(), 2u);
    EXPECT_EQ(levels.XpLevels, (std::vector<int32_t>{0, 100, 250}));

    // Later calls serve the held asset and do not re-read rows.
    levels.LevelsConfigData.clear();
    // The result is ignored on purpose. If the accessor read the text again, the two cleared rows
    // would be back for the next check.
    config.GetLevelsConfigData();
    EXPECT_TRUE(levels.LevelsConfigData.empty());
}

TEST_F(GameConfigTest, BadOrMissingTableTextLogsAndKeepsRows) {
    game::AdConfig ads;
    // The row is placed beforehand so that a failed read can be told apart from one that empties
    // the table.
    ads.AdConfigTableData = {{"kept", "1"}};
    resources.assets[GameConfig::PathAdsData] = &ads;
    // Key holds a number where a string or null is accepted. The logged path /0/Key names row
    // index 0 and then the field.
    resources.texts[GameConfig::PathJsonAdsData] = R"([{"Key": 5}])";
    // This asset exists but has no text behind it, which takes the missing-text branch instead of
    // the bad-value one.
    game::ConfigIAP iap;
    resources.assets[GameConfig::PathIapData] = &iap;

    config.ApplyLocalTables();
    EXPECT_TRUE(log.Contains("Json/AdsData.json /0/Key: expected string or null")) << "the error names file and path";
    ASSERT_EQ(ads.AdConfigTableData.size(), 1u);
    EXPECT_EQ(ads.AdConfigTableData[0].Key, "kept");
    EXPECT_TRUE(log.Contains("LoadTxt error not found text asset Json/IapData"));
}

TEST_F(GameConfigTest, CurrencyDictionaryIsBuiltOnceEvenWhenEmpty) {
    // A separate config and source are needed because the fixture's own source already offers Wood
    // and Gold.
    GameConfig empty;
    FakeConfigResources none;
    empty.SetResources(&none);
    EXPECT_TRUE(empty.CurrencyData().empty());
    // This second lookup must not touch the folder again. An empty dictionary counts as built,
    // unlike the definition lists, which ask again while they are empty.
    EXPECT_EQ(empty.GetCurrencyData("Wood"), nullptr);
    EXPECT_EQ(none.folderLoads[GameConfig::FolderCurrency], 1);
}

TEST_F(GameConfigTest, DuplicateCurrencyIdKeepsFirstAndLogs) {
    game::CurrencyData secondWood;
    // The path differs and the id is the same, so the clash comes from the id alone.
    secondWood.SetIdentity("Game/Currency/Other/Wood", "Wood");
    resources.folders[GameConfig::FolderCurrency] = {&wood, &secondWood};

    // List order decides: wood comes before secondWood, so it keeps the id and the later one is
    // logged and dropped.
    EXPECT_EQ(config.GetCurrencyData("Wood"), &wood);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("duplicate currency id Wood"));
}

TEST_F(GameConfigTest, DefinitionListsRebuildWhileEmpty) {
    // An empty list is not kept. This is the first of the three folder loads counted below.
    EXPECT_TRUE(config.GetBuildingData().empty());
    game::BuildingData castle;
    castle.SetIdentity("Game/Buildings/Castle", "Castle");
    game::UpgradeBuildingData castleUpgrade;
    castleUpgrade.SetIdentity("Game/Buildings/CastleUpgradeData", "CastleUpgradeData");
    // Both kinds of definition share one folder, and each list picks out its own type, so each
    // ends up with one entry.
    resources.folders[GameConfig::FolderBuildings] = {&castle, &castleUpgrade};

    ASSERT_EQ(config.GetBuildingData().size(), 1u);
    EXPECT_EQ(config.GetBuildingData("Castle"), &castle);
    EXPECT_EQ(config.GetUpgradeBuildingData().size(), 1u);
    // The loads are the empty attempt, the filled building list and the separate upgrade list. The
    // lookup by id reuses the building list and adds none.
    EXPECT_EQ(resources.folderLoads[GameConfig::FolderBuildings], 3);

    game::CharacterData archer;
    archer.SetIdentity("Game/Characters/Archer", "Archer");
    // The miss must not be cached, or the archer added to the folder afterwards would stay
    // invisible.
    EXPECT_EQ(config.GetCharacterDataById("Archer"), nullptr);
    resources.folders[GameConfig::FolderCharacters] = {&archer};
    EXPECT_EQ(config.GetCharacterDataById("Archer"), &archer);
}

// One refused input for the parameterised test below; name labels the case in test output.
struct RejectedAmount {
    const char *name;
    const char *id;
    int32_t amount;

    // GoogleTest finds this overload through argument-dependent lookup and prints the row's name
    // instead of its raw bytes.
    friend void PrintTo(const RejectedAmount &row, std::ostream *out) { *out << row.name; }
};

// WithParamInterface is used because GameConfigTest already derives from testing::Test;
// TestWithParam would bring in that base a second time.
class GameConfigRejectsAmount : public GameConfigTest, public testing::WithParamInterface<RejectedAmount> {};

TEST_P(GameConfigRejectsAmount, GivesNothing) {
    // Both entry points must refuse alike: this form returns null, and the appending form leaves
    // the list empty instead of adding a null entry.
    EXPECT_EQ(config.DeserializeCurrencyAmount(GetParam().id, GetParam().amount), nullptr);
    std::vector<game::CurrencyAmountPtr> list;
    config.DeserializeAndAddCurrencyAmount(GetParam().id, GetParam().amount, list);
    EXPECT_TRUE(list.empty());
}

// Each row breaks a single rule. Wood is a known id, so its rows fail on the amount; 5 is an
// acceptable amount, so the other rows fail on the id.
const RejectedAmount kRejectedAmounts[] = {
    {"Zero", "Wood", 0},
    {"Negative", "Wood", -3},
    {"EmptyId", "", 5},
    {"UnknownId", "Marble", 5},
};

// The lambda makes the row name part of the test name, so names must be unique and use letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Amounts, GameConfigRejectsAmount, testing::ValuesIn(kRejectedAmounts),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GameConfigTest, DeserializeResolvesSavedAmountToNewValidOne) {
    // A saved amount carries an id but no currency pointer. Resolving it builds a separate object
    // with its own Guid, which the checks below rely on.
    CurrencyAmount saved(nullptr, 3);
    saved.SetId("Wood");
    auto live = config.DeserializeCurrencyAmount(saved);
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(live->IsValid());
    EXPECT_EQ(live->Currency(), &wood);
    EXPECT_EQ(live->Amount(), 3);
    EXPECT_NE(live->Guid(), saved.Guid());

    // This overload still gives an object for -2, while the id-and-amount form refuses -3. Callers
    // that need a positive amount have to check it themselves.
    CurrencyAmount unchecked(nullptr, -2);
    unchecked.SetId("Gold");
    ASSERT_NE(config.DeserializeCurrencyAmount(unchecked), nullptr) << "the amount form does not check units";
}

TEST_F(GameConfigTest, DeserializeListReusesOneListInOrder) {
    auto unknown = std::make_shared<CurrencyAmount>(nullptr, 4);
    unknown->SetId("Marble");
    // The reference points at the config's own list, so its emptiness must be checked before the
    // next call refills it. The unknown id and the null pointer are both skipped.
    const auto &none = config.DeserializeCurrencyAmounts({unknown, nullptr});
    EXPECT_TRUE(none.empty());

    auto savedGold = std::make_shared<CurrencyAmount>(nullptr, 2);
    savedGold->SetId("Gold");
    auto savedWood = std::make_shared<CurrencyAmount>(nullptr, 9);
    savedWood->SetId("Wood");
    const auto &some = config.DeserializeCurrencyAmounts({savedGold, unknown, savedWood});
    EXPECT_EQ(&some, &none) << "the result is the reused list";
    ASSERT_EQ(some.size(), 2u);
    // Input order survives the skipped entry: Gold with 2 comes first and Wood with 9 second.
    EXPECT_EQ(some[0]->Id(), "Gold");
    EXPECT_EQ(some[1]->Amount(), 9);
}

TEST_F(GameConfigTest, LanguageRows) {
    // A row counts as a language when its third cell is filled, so the useVexolt row adds none.
    // The fourth cell is the title and the sixth the font. English appears twice: the list keeps
    // both, while the title lookup takes the first.
    config.ConfigTableData = {
        {"useVexolt", "true", "", "", "", ""},
        {"", "", "English", "lang_en", "", ""},
        {"", "", "Japanese", "lang_ja", "Japanese", "NotoCJK"},
        {"", "", "English", "lang_en_second", "", ""},
    };
    const auto &first = config.GetAvailableLanguages();
    const auto &second = config.GetAvailableLanguages();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second, (std::vector<std::string>{"English", "Japanese", "English"}));

    EXPECT_EQ(config.GetLanguageTitle("English"), "lang_en");
    EXPECT_EQ(config.GetLanguageTitle("Klingon"), "");
    // The old value shows that the out parameter is written in both outcomes: set to the font on
    // success and cleared on failure.
    std::string font = "stale";
    EXPECT_TRUE(config.HasOverrideFontAsset("Japanese", font));
    EXPECT_EQ(font, "NotoCJK");
    EXPECT_FALSE(config.HasOverrideFontAsset("English", font));
    EXPECT_EQ(font, "");
}

TEST_F(GameConfigTest, MissionCaptionTemplates) {
    game::MissionsData missions;
    missions.MissionTypeInfos = {{"Build", "Build {0}"}, {"Collect", "Collect {0}"}};
    resources.assets[GameConfig::PathMissionsData] = &missions;

    EXPECT_EQ(config.GetMissionCaptionTemplate("Collect"), "Collect {0}");
    // A miss returns an empty string and logs on every call, hence two errors for two identical
    // lookups.
    EXPECT_EQ(config.GetMissionCaptionTemplate("Sail"), "");
    EXPECT_EQ(config.GetMissionCaptionTemplate("Sail"), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u) << "one error per call";
    EXPECT_TRUE(log.Contains("[GameConfig] GetMissionCaptionTemplate error not found for missionType = Sail"));

    // The table is changed behind the cache. Sail must stay unknown until ResetMissionCaptions
    // drops the cached captions.
    missions.MissionTypeInfos = {{"Sail", "Sail to {0}"}};
    EXPECT_EQ(config.GetMissionCaptionTemplate("Sail"), "") << "the cache holds until reset";
    config.ResetMissionCaptions();
    EXPECT_EQ(config.GetMissionCaptionTemplate("Sail"), "Sail to {0}");
}

TEST_F(GameConfigTest, CharacterTemplateCache) {
    // These integers just lend distinct addresses. Token turns an address into an opaque handle
    // that the test compares by identity.
    int a = 0, b = 0, c = 0, d = 0;
    game::CharacterData knight;
    knight.SetIdentity("Game/Characters/Knight", "Knight");
    game::CharacterData leader;
    leader.SetIdentity("Game/Characters/Leader", "Leader");
    auto *knightA = Token<engine::Template>(a);
    auto *knightB = Token<engine::Template>(b);
    auto *leaderA = Token<engine::Template>(c);
    auto *leaderB = Token<engine::Template>(d);
    // Each entry gives the template, its name, its character data and the leader flag. Scenery has
    // no character data, so it is skipped without an error, even though its leader flag is set.
    resources.characterTemplates = {
        {knightA, "KnightA", &knight, false},
        {leaderA, "LeaderA", &leader, true},
        {Token<engine::Template>(a), "Scenery", nullptr, true},
        {knightB, "KnightB", &knight, false},
        {leaderB, "LeaderB", &leader, true},
    };

    config.InitCommonData();

    EXPECT_EQ(config.GetCharactersPrefabById("Knight"), knightA) << "the first template of an id stays";
    // The two rules run in opposite directions. leaderB is refused as a second holder of the id
    // Leader and logged, yet it still becomes the main player because it is the last flagged
    // entry.
    EXPECT_EQ(config.GetCharacterPrefabMainPlayer(), leaderB) << "the last leader wins";
    auto errors = log.Lines();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].text,
              "[GameConfig] InitCharactersPrefabs error prefab KnightB has double id from CharacterData Knight");
    EXPECT_EQ(errors[1].text,
              "[GameConfig] InitCharactersPrefabs error prefab LeaderB has double id from CharacterData Leader");
    EXPECT_EQ(resources.folderLoads[GameConfig::FolderCharacterPrefabs], 1);

    config.Dispose();
    // No InitCommonData call is needed after Dispose: the lookup itself rebuilds the cache, again
    // keeping leaderA as the first holder of the id.
    EXPECT_EQ(config.GetCharactersPrefabById("Leader"), leaderA);
    EXPECT_EQ(resources.folderLoads[GameConfig::FolderCharacterPrefabs], 2) << "the cache rebuilds after Dispose";
}

TEST_F(GameConfigTest, LeaderSquadFormationInstantiatesFirstTemplate) {
    // With no formations set the result is null, and nothing may be instantiated.
    EXPECT_EQ(config.GetLeaderSquadFormation(), nullptr);
    EXPECT_TRUE(resources.instantiated.empty());

    int first = 0, second = 0;
    config.SetLeaderSquadFormations({Token<engine::Template>(first), Token<engine::Template>(second)});
    // The result is an instance, not the template, so the template used is checked through the
    // fake's record of instantiations.
    EXPECT_NE(config.GetLeaderSquadFormation(), nullptr);
    ASSERT_EQ(resources.instantiated.size(), 1u);
    EXPECT_EQ(resources.instantiated[0], Token<engine::Template>(first));
}

TEST_F(GameConfigTest, IconsByName) {
    int coin = 0;
    resources.sprites = {{"coin", Token<engine::Sprite>(coin)}};
    EXPECT_EQ(config.GetIcon("coin"), Token<engine::Sprite>(coin));
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_EQ(config.GetIcon("gem"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "[GameConfig] GetIcon error : not found icon gem");
}

// The helper keeps its config and resource source in static state. Both are reset here while
// resources is still alive; otherwise the next test would start with pointers to destroyed
// objects.
class GameConfigHelperTest : public testing::Test {
protected:
    void TearDown() override {
        game::GameConfigHelper::Install(nullptr);
        game::GameConfigHelper::SetResources(nullptr);
    }
    FakeConfigResources resources;
};

TEST_F(GameConfigHelperTest, StaticAndInjectedSettingsAreOneObject) {
    GameConfig asset;
    game::AdConfig ads;
    resources.assets[GameConfig::PathGameData] = &asset;
    resources.assets[GameConfig::PathAdsData] = &ads;
    resources.texts[GameConfig::PathJsonGameData] = R"([{"Languages": "English"}])";
    game::GameConfigHelper::SetResources(&resources);

    // The first call does the whole set-up: it loads the asset, applies its local text and passes
    // on the resource source. The test does none of this on the asset itself, yet the language and
    // the ads table are both found below.
    GameConfig *shared = game::GameConfigHelper::GameConfig();
    ASSERT_EQ(shared, &asset) << "the helper hands out the cached asset itself";
    EXPECT_EQ(game::GameConfigHelper::GameConfig(), &asset);
    EXPECT_EQ(resources.loads[GameConfig::PathGameData], 1);
    EXPECT_EQ(asset.GetAvailableLanguages(), std::vector<std::string>{"English"});
    EXPECT_EQ(shared->GetAdConfigData(), &ads);
}

TEST_F(GameConfigHelperTest, InstalledAssetIsServed) {
    GameConfig installed;
    game::GameConfigHelper::Install(&installed);
    EXPECT_EQ(game::GameConfigHelper::GameConfig(), &installed);
    // Setting a source after Install must not replace the installed config or cause a load, so the
    // counter stays at 0.
    game::GameConfigHelper::SetResources(&resources);
    EXPECT_EQ(game::GameConfigHelper::GameConfig(), &installed);
    EXPECT_EQ(resources.loads[GameConfig::PathGameData], 0);
}

} // namespace
