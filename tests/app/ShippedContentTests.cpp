// Loads every shipped asset, scene and behaviour graph through the same
// registrations the game uses, and fails on any content problem.

#include "app/AppScope.h"
#include "app/ContentConfigResources.h"
#include "app/ProjectContext.h"

#include "game/config/currencies/CurrencyData.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/LevelsConfig.h"
#include "game/config/tables/Placeholders.h"
#include "game/core/services/MusicTrackData.h"
#include "game/core/services/SoundFxData.h"

#include "engine/behaviour/GraphLibrary.h"
#include "engine/files/IContentFiles.h"
#include "engine/kernel/Log.h"
#include "engine/scene/ContentReport.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

bool EndsWith(const std::string &text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool StartsWith(const std::string &text, std::string_view prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Content files read through the resource loader. The SDK's files belong to
// the SDK; the settings, tables and definitions under Game/ are read by the
// settings hub's own loader and checked by its content tests.
bool IsResourceFile(const std::string &file) {
    if (StartsWith(file, "sdk/") || StartsWith(file, "Game/"))
        return false;
    return EndsWith(file, ".json") || EndsWith(file, ".png") || EndsWith(file, ".wav") || EndsWith(file, ".ogg") ||
           EndsWith(file, ".ttf") || EndsWith(file, ".otf");
}

std::string ResourcePathOf(const std::string &file) {
    return file.substr(0, file.rfind('.'));
}

} // namespace

TEST(ShippedContent, EveryFileLoadsWithoutAProblem) {
    app::PlatformServices services;
    app::CreateSceneRuntime(services, CASTLE_CONTENT_DIR);
    app::LoadSettingsAssets(services);
    engine::Resources &resources = *services.resources;

    int loaded = 0;
    for (const std::string &file : resources.Files().List("", true)) {
        if (!IsResourceFile(file))
            continue;
        if (StartsWith(file, "scenes/")) {
            if (file != "scenes/build.json") {
                EXPECT_NE(resources.LoadSceneFile(file), nullptr) << file;
            }
        } else if (StartsWith(file, "Json/")) {
            EXPECT_NE(resources.LoadText(ResourcePathOf(file)), nullptr) << file;
        } else {
            EXPECT_NE(resources.LoadAsset(ResourcePathOf(file)), nullptr) << file;
        }
        ++loaded;
    }
    if (auto *graphs = engine::GraphLibrary::For(resources))
        graphs->LoadAll("Behaviours");

    EXPECT_GT(loaded, 20) << "the content folder looks empty";
    EXPECT_TRUE(resources.Report().IsEmpty()) << resources.Report().ToString();
}

namespace {

// The shipped settings assets as start-up loads them.
struct ShippedSettings {
    ShippedSettings() {
        app::CreateSceneRuntime(services, CASTLE_CONTENT_DIR);
        app::LoadSettingsAssets(services);
    }
    app::PlatformServices services;
};

} // namespace

// Loading the settings asset gives every table its shipped rows and derived
// data, as stored table assets would hold them, and binds every reference.
TEST(ShippedContent, SettingsLoadFillsEveryTableWithoutAnError) {
    engine::LogCapture log;
    ShippedSettings shipped;
    app::PlatformServices &services = shipped.services;
    game::GameConfig &config = *services.gameConfig;

    ASSERT_NE(config.GetIslandsTableData(), nullptr);
    EXPECT_FALSE(config.GetIslandsTableData()->SceneOrder.empty());
    ASSERT_NE(config.GetLevelsConfigData(), nullptr);
    EXPECT_GT(config.GetLevelsConfigData()->XpLevels.size(), 1u);
    ASSERT_NE(config.GetKeepsTableData(), nullptr);
    EXPECT_FALSE(config.GetKeepsTableData()->KeepsTableData.empty());
    ASSERT_NE(config.GetBuildingsTableData(), nullptr);
    EXPECT_FALSE(config.GetBuildingData().empty());
    EXPECT_EQ(config.GetAdConfigData(), services.adConfig.get()) << "the bound ads settings are the hub's";
    for (const engine::LogLine &line : log.Lines()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
}

// The settings asset, currencies and buildings name other assets by resource
// path; the start-up load binds them (without an error, as the test above shows).
TEST(ShippedContent, SettingsReferencesBindToTheShippedAssets) {
    ShippedSettings shipped;
    game::GameConfig &config = *shipped.services.gameConfig;

    ASSERT_NE(config.MainTheme(), nullptr);
    EXPECT_EQ(config.MainTheme()->Path(), "SoundsData/Music/MainTheme");
    EXPECT_NE(config.MainTheme()->clip, nullptr);
    EXPECT_EQ(config.GetAvailableLanguages(), (std::vector<std::string>{"English", "Japanese"}));
    ASSERT_NE(config.BuildingBuildIdRateUs(), nullptr);
    EXPECT_EQ(config.BuildingBuildIdRateUs(), config.GetBuildingData(config.BuildingBuildIdRateUs()->Id()))
        << "the hub's own definition";
    EXPECT_EQ(config.AnalyticsBuildingsForLevelComplete().size(),
              config.Refs().analyticsBuildingsForLevelComplete.size());
    for (const game::BuildingData *building : config.AnalyticsBuildingsForLevelComplete()) {
        EXPECT_EQ(building, config.GetBuildingData(building->Id()));
    }
    ASSERT_FALSE(config.GetBuildingData().empty());
    for (const game::BuildingData *building : config.GetBuildingData()) {
        EXPECT_NE(building->SoundNewBuilding(), nullptr) << building->Id();
    }
    ASSERT_FALSE(config.CurrencyDataInLoadOrder().empty());
    for (const game::CurrencyData *currency : config.CurrencyDataInLoadOrder()) {
        EXPECT_NE(currency->GetLootData(), nullptr) << currency->Id();
        EXPECT_NE(currency->Model3d(), nullptr) << currency->Id();
        EXPECT_NE(currency->SoundGetCurrency(), nullptr) << currency->Id();
    }
}

namespace {

// A small content folder of its own, removed afterwards.
class ContentFolder {
public:
    ContentFolder()
        : _root(std::filesystem::temp_directory_path() / ("castle-refs-" + std::to_string(std::random_device{}()))) {}
    ~ContentFolder() {
        std::error_code error;
        std::filesystem::remove_all(_root, error);
    }
    void Add(const std::string &file, const std::string &text) {
        std::filesystem::create_directories((_root / file).parent_path());
        std::ofstream(_root / file, std::ios::binary) << text;
    }
    std::string Root() const { return _root.string(); }

private:
    std::filesystem::path _root;
};

} // namespace

TEST(ContentConfigResources, UnresolvedReferencesAreLoggedWithFileAndFieldAndLeftEmpty) {
    ContentFolder content;
    content.Add("SoundsData/Music/Theme.json", R"({"type": "MusicTrackData", "fields": {}})");
    content.Add("SoundsData/SoundFx/Coin.json", R"({"type": "SoundFxData", "fields": {}})");
    content.Add("Prefabs/Fx/Dust.json", R"({"root": {"name": "Dust"}})");
    content.Add("Game/Buildings/Castle.json", R"({"type": "BuildingData", "fields": {"soundNewBuilding": "Sounds/Nope",
        "maxLevel": 3, "pricesBuild": [{"Id": "Gold", "Amount": 5}, {"Id": "Marble", "Amount": 1}],
        "requiredBuildings": [{"BuildingId": "Castle", "Level": 1}, {"BuildingId": "Tower", "Level": 2}]}})");
    content.Add("Game/Currency/Gold.json", R"({"type": "CurrencyData", "fields": {
        "soundGetCurrency": "SoundsData/SoundFx/Coin", "lootData": "Game/Loot/Missing", "convertToCurrency": "Gems"}})");
    engine::LogCapture log;
    app::PlatformServices services;
    app::CreateSceneRuntime(services, content.Root());
    app::ContentConfigResources &resources = *services.configResources;

    game::GameConfig config;
    std::vector<std::string> errors;
    ASSERT_TRUE(config.ReadJson(R"({"type": "GameConfig", "fields": {
        "mainTheme": "SoundsData/Music/Missing", "buildingBuildIdRateUs": "Castle",
        "analyticsBuildingsForLevelComplete": ["Castle", "Game/Buildings/Tower"],
        "vfxPrefabCharacterUpgrade": "SoundsData/Music/Theme", "fxRewardCurrencyFlyToResourcePanel": "Prefabs/Fx/Dust",
        "_poolItems": [{"PoolItemGameObject": "Prefabs/Fx/Dust", "Count": 3}, {"PoolItemGameObject": "Prefabs/Fx/None"}]}})",
                                "Game/ConfigsData/GameData.json", errors));
    config.SetResources(&resources);
    resources.Provide(game::GameConfig::PathGameData, &config);

    const std::string file = "[ContentConfigResources] Game/ConfigsData/GameData.json /fields/";
    EXPECT_TRUE(log.Contains(file + "mainTheme: no asset at \"SoundsData/Music/Missing\"; left empty"));
    EXPECT_EQ(config.MainTheme(), nullptr);
    EXPECT_TRUE(
        log.Contains(file + "vfxPrefabCharacterUpgrade: the asset at \"SoundsData/Music/Theme\" has another type"));
    EXPECT_EQ(config.VfxPrefabCharacterUpgrade(), nullptr);
    EXPECT_TRUE(log.Contains(file + "analyticsBuildingsForLevelComplete/1: no asset at \"Game/Buildings/Tower\""));
    EXPECT_TRUE(log.Contains(file + "_poolItems/1/PoolItemGameObject: no asset at \"Prefabs/Fx/None\""));

    // What does resolve is bound, by path or by asset name.
    ASSERT_NE(config.BuildingBuildIdRateUs(), nullptr);
    EXPECT_EQ(config.BuildingBuildIdRateUs(), config.GetBuildingData("Castle"));
    EXPECT_EQ(config.AnalyticsBuildingsForLevelComplete(),
              (std::vector<const game::BuildingData *>{config.GetBuildingData("Castle")}));
    ASSERT_NE(config.FxRewardCurrencyFlyToResourcePanel(), nullptr);
    ASSERT_EQ(config.PoolItems().size(), 1u);
    EXPECT_EQ(config.PoolItems()[0]->PoolItemGameObject, config.FxRewardCurrencyFlyToResourcePanel());
    EXPECT_EQ(config.PoolItems()[0]->Count, 3);

    // Definitions bind theirs the same way, and still load.
    EXPECT_TRUE(log.Contains("Game/Buildings/Castle.json /fields/soundNewBuilding: no asset at \"Sounds/Nope\""));
    const game::BuildingData *castle = config.GetBuildingData("Castle");
    EXPECT_EQ(castle->SoundNewBuilding(), nullptr);
    EXPECT_EQ(castle->MaxLevel(), 3);
    ASSERT_EQ(castle->PricesBuild().size(), 1u);
    EXPECT_EQ(castle->PricesBuild()[0]->Id(), "Gold");
    EXPECT_EQ(castle->PricesBuild()[0]->Amount(), 5);
    EXPECT_TRUE(
        log.Contains("Game/Buildings/Castle.json /fields/pricesBuild/1/Id: no asset at \"Game/Currency/Marble\""));
    ASSERT_EQ(castle->RequiredBuildings().size(), 2u) << "a requirement without its building keeps its place";
    EXPECT_EQ(castle->RequiredBuildings()[0].Building, castle);
    EXPECT_EQ(castle->RequiredBuildings()[1].Building, nullptr);
    EXPECT_EQ(castle->RequiredBuildings()[1].Level, 2);
    EXPECT_TRUE(log.Contains("Game/Buildings/Castle.json /fields/requiredBuildings/1/BuildingId: no asset at"));
    const game::CurrencyData *gold = config.GetCurrencyData("Gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_NE(gold->SoundGetCurrency(), nullptr);
    EXPECT_EQ(gold->GetLootData(), nullptr);
    EXPECT_EQ(gold->ConvertToCurrency(), nullptr);
    EXPECT_TRUE(log.Contains("Game/Currency/Gold.json /fields/lootData: no asset at \"Game/Loot/Missing\""));
    EXPECT_TRUE(log.Contains("Game/Currency/Gold.json /fields/convertToCurrency: no asset at \"Game/Currency/Gems\""));
}
