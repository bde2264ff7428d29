// The shipped tutorial graphs: every step is named, has a guid and a
// caption text in English and Japanese; on the first island, loaded under
// the program's own scopes, the first step starts when the level is ready.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/guidance/tutorial/TutorialSceneController.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace shipped_test {
namespace {

const std::vector<std::string> kScenesWithTutorial{"island_1", "game_level"};

nlohmann::json Texts(const std::string &language) {
    std::ifstream file(std::string(CASTLE_CONTENT_DIR) + "/sdk/texts/" + language + ".json");
    return nlohmann::json::parse(file, nullptr, false);
}

const nlohmann::json *Component(const nlohmann::json &object, const std::string &type) {
    if (!object.contains("components"))
        return nullptr;
    for (const nlohmann::json &component : object.at("components"))
        if (component.value("type", "").rfind(type, 0) == 0)
            return &component;
    return nullptr;
}

// The step objects under the scene's tutorial controller.
std::vector<nlohmann::json> Steps(const nlohmann::json &scene) {
    for (const nlohmann::json &object : scene.value("objects", nlohmann::json::array()))
        if (Component(object, "TutorialSceneController") != nullptr)
            return object.value("children", std::vector<nlohmann::json>{});
    return {};
}

TEST(ShippedTutorialGraphs, EveryStepHasAGuidANameAndACaptionInBothLanguages) {
    const nlohmann::json english = Texts("English");
    const nlohmann::json japanese = Texts("Japanese");
    std::set<std::string> guids;
    for (const std::string &scene : kScenesWithTutorial) {
        const std::vector<nlohmann::json> steps = Steps(SceneJson(scene));
        EXPECT_FALSE(steps.empty()) << scene << " has no tutorial";
        for (const nlohmann::json &step : steps) {
            const std::string at = scene + "/" + step.value("name", "");
            const nlohmann::json *guid = Component(step, "MapGuid");
            const nlohmann::json *kind = Component(step, "Ts");
            ASSERT_NE(kind, nullptr) << at << " is no step kind";
            const nlohmann::json fields = kind->value("fields", nlohmann::json::object());
            ASSERT_NE(guid, nullptr) << at;
            const std::string id = guid->at("fields").value("_guid", "");
            EXPECT_FALSE(id.empty()) << at;
            EXPECT_TRUE(guids.insert(id).second) << at << " repeats a guid";
            EXPECT_FALSE(fields.value("stepName", "").empty()) << at;
            const std::string caption = fields.value("caption", "");
            EXPECT_TRUE(english.contains(caption)) << at << ": " << caption << " has no English text";
            EXPECT_TRUE(japanese.contains(caption)) << at << ": " << caption << " has no Japanese text";
            EXPECT_NE(kind->value("type", ""), "TsCheckMarketSell") << at << ": the item-sell panel is not registered";
        }
    }
}

using ShippedTutorial = ShippedLevel;

TEST_F(ShippedTutorial, TheFirstIslandsFirstStepStartsWhenTheLevelIsReady) {
    LoadGame();
    engine::Scope *level = WaitForPrepared("game_level");
    ASSERT_NE(level, nullptr) << "the main level never got ready";
    level->Resolve<game::ISceneController>().LoadTravelLevel(0);
    level = WaitForPrepared("island_1");
    ASSERT_NE(level, nullptr) << "the first island never got ready";
    auto *tutorial = services.scenes->FindObjectOfType<game::TutorialSceneController>(true);
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->Steps().size(), Steps(SceneJson("island_1")).size()) << "every step was injected";
    game::TutorialStep &first = *tutorial->Steps().front();
    EXPECT_TRUE(first.IsActive());
    const auto record = level->Resolve<game::IGameDataController>().CurrentGameData()->LevelVo;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->TutorialStepActive.value_or(""), first.Guid());
    RunFrames(120);
    ExpectNoError();
}

// The main level runs its tutorial only with missions off: over a copy of
// the content whose settings (rows of "Key" and "Value") switch them off.
class ShippedMainTutorial : public ShippedLevel {
protected:
    void SetUp() override {
        ShippedLevel::SetUp();
        const std::filesystem::path copy = dataDir / "content";
        std::filesystem::copy(CASTLE_CONTENT_DIR, copy, std::filesystem::copy_options::recursive);
        const std::filesystem::path settings = copy / "Json" / "GameData.json";
        nlohmann::json rows = nlohmann::json::parse(std::ifstream(settings));
        for (nlohmann::json &row : rows)
            if (row.value("Key", "") == "missionsEnabled")
                row["Value"] = "false";
        std::ofstream(settings) << rows.dump(4);
        contentDir = copy.string();
    }
};

TEST_F(ShippedMainTutorial, WithMissionsOffTheMainLevelsFirstStepStarts) {
    LoadGame();
    engine::Scope *level = WaitForPrepared("game_level");
    ASSERT_NE(level, nullptr) << "the main level never got ready";
    auto *tutorial = services.scenes->FindObjectOfType<game::TutorialSceneController>(true);
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->Steps().size(), Steps(SceneJson("game_level")).size());
    EXPECT_TRUE(tutorial->Steps().front()->IsActive());
    RunFrames(120);
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
