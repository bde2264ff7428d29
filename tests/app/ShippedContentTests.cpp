// Loads every shipped asset, scene and behaviour graph through the same
// registrations the game uses, and fails on any content problem.

#include "app/AppScope.h"
#include "app/ProjectContext.h"

#include "game/config/AdConfig.h"
#include "game/config/GameConfig.h"
#include "game/config/LevelsConfig.h"
#include "game/config/Placeholders.h"

#include "engine/behaviour/GraphLibrary.h"
#include "engine/files/IContentFiles.h"
#include "engine/kernel/Log.h"
#include "engine/scene/ContentReport.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// Content files read through the resource loader. The SDK's files belong to
// the SDK; the settings, tables and definitions under Game/ are read by the
// settings hub's own loader and checked by its content tests.
bool IsResourceFile(const std::string& file) {
    if (StartsWith(file, "sdk/") || StartsWith(file, "Game/")) return false;
    return EndsWith(file, ".json") || EndsWith(file, ".png") || EndsWith(file, ".wav") || EndsWith(file, ".ogg") ||
           EndsWith(file, ".ttf") || EndsWith(file, ".otf");
}

std::string ResourcePathOf(const std::string& file) { return file.substr(0, file.rfind('.')); }

} // namespace

TEST(ShippedContent, EveryFileLoadsWithoutAProblem) {
    app::PlatformServices services;
    app::CreateSceneRuntime(services, CASTLE_CONTENT_DIR);
    app::LoadSettingsAssets(services);
    engine::Resources& resources = *services.resources;

    int loaded = 0;
    for (const std::string& file : resources.Files().List("", true)) {
        if (!IsResourceFile(file)) continue;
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
    if (auto* graphs = engine::GraphLibrary::For(resources)) graphs->LoadAll("Behaviours");

    EXPECT_GT(loaded, 20) << "the content folder looks empty";
    EXPECT_TRUE(resources.Report().IsEmpty()) << resources.Report().ToString();
}

// Loading the settings asset gives every table its shipped rows and derived
// data, as stored table assets would hold them.
TEST(ShippedContent, SettingsLoadFillsEveryTableWithoutAnError) {
    engine::LogCapture log;
    app::PlatformServices services;
    app::CreateSceneRuntime(services, CASTLE_CONTENT_DIR);
    app::LoadSettingsAssets(services);
    game::GameConfig& config = *services.gameConfig;

    ASSERT_NE(config.GetIslandsTableData(), nullptr);
    EXPECT_FALSE(config.GetIslandsTableData()->SceneOrder.empty());
    ASSERT_NE(config.GetLevelsConfigData(), nullptr);
    EXPECT_GT(config.GetLevelsConfigData()->XpLevels.size(), 1u);
    ASSERT_NE(config.GetKeepsTableData(), nullptr);
    EXPECT_FALSE(config.GetKeepsTableData()->KeepsTableData.empty());
    ASSERT_NE(config.GetBuildingsTableData(), nullptr);
    EXPECT_FALSE(config.GetBuildingData().empty());
    EXPECT_EQ(config.GetAdConfigData(), services.adConfig.get()) << "the bound ads settings are the hub's";
    for (const engine::LogLine& line : log.Lines()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
}
