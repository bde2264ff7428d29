// The shipped tutorial graphs: every step is named, has a guid and a
// caption text in English and Japanese; on the first island, loaded under
// the program's own scopes, the first step starts when the level is ready.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/guidance/tutorial/TsBattleSteps.h"
#include "game/guidance/tutorial/TsBuildingSteps.h"
#include "game/guidance/tutorial/TsEconomySteps.h"
#include "game/guidance/tutorial/TutorialSceneController.h"
#include "game/screens/battle/UiBattleActivateView.h"
#include "game/screens/map/UiBattleActivateMapView.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace shipped_test {
namespace {

// The graph test walks these scenes. A new scene with a tutorial has to be added here for its
// steps to be checked.
const std::vector<std::string> kScenesWithTutorial{"island_1", "game_level"};

// Parsing runs with exceptions off, so a missing or malformed file gives a discarded value instead
// of a throw. Such a value contains no key, and every caption is then reported as having no text
// in that language.
nlohmann::json Texts(const std::string &language) {
    std::ifstream file(std::string(CASTLE_CONTENT_DIR) + "/sdk/texts/" + language + ".json");
    return nlohmann::json::parse(file, nullptr, false);
}

// Returns the first component whose type begins with the given text, so "Ts" finds a step of
// whatever kind, for example TsBuildBuilding. The pointer leads into the object passed in and is
// valid only as long as that object lives.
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
    // Only the scene's top-level objects are searched, and only the direct children of the first
    // controller found are taken. They are returned as copies, so the scene's JSON may be a
    // temporary. A scene without a controller gives an empty list.
    for (const nlohmann::json &object : scene.value("objects", nlohmann::json::array()))
        if (Component(object, "TutorialSceneController") != nullptr)
            return object.value("children", std::vector<nlohmann::json>{});
    return {};
}

TEST(ShippedTutorialGraphs, EveryStepHasAGuidANameAndACaptionInBothLanguages) {
    const nlohmann::json english = Texts("English");
    const nlohmann::json japanese = Texts("Japanese");
    // One set spans both scenes, so a guid used once in each of them is also reported as repeated.
    std::set<std::string> guids;
    for (const std::string &scene : kScenesWithTutorial) {
        const std::vector<nlohmann::json> steps = Steps(SceneJson(scene));
        EXPECT_FALSE(steps.empty()) << scene << " has no tutorial";
        for (const nlohmann::json &step : steps) {
            const std::string at = scene + "/" + step.value("name", "");
            const nlohmann::json *guid = Component(step, "MapGuid");
            const nlohmann::json *kind = Component(step, "Ts");
            // Fatal, because the fields are read through this pointer on the next line; the guid
            // gets the same check before it is used.
            ASSERT_NE(kind, nullptr) << at << " is no step kind";
            const nlohmann::json fields = kind->value("fields", nlohmann::json::object());
            ASSERT_NE(guid, nullptr) << at;
            const std::string id = guid->at("fields").value("_guid", "");
            EXPECT_FALSE(id.empty()) << at;
            EXPECT_TRUE(guids.insert(id).second) << at << " repeats a guid";
            EXPECT_FALSE(fields.value("stepName", "").empty()) << at;
            // The caption is a key into the text tables, not the text itself, so it is looked up
            // in both languages.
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
    // Travel starts from the main level's scope. The pointer is then replaced by the island's
    // scope, and everything further down is resolved from that one.
    level->Resolve<game::ISceneController>().LoadTravelLevel(0);
    level = WaitForPrepared("island_1");
    ASSERT_NE(level, nullptr) << "the first island never got ready";
    auto *tutorial = services.scenes->FindObjectOfType<game::TutorialSceneController>(true);
    ASSERT_NE(tutorial, nullptr);
    // The running controller's steps are counted against the children in the scene file, so a step
    // lost while loading is noticed before the first one is used.
    ASSERT_EQ(tutorial->Steps().size(), Steps(SceneJson("island_1")).size()) << "every step was injected";
    game::TutorialStep &first = *tutorial->Steps().front();
    EXPECT_TRUE(first.IsActive());
    const auto record = level->Resolve<game::IGameDataController>().CurrentGameData()->LevelVo;
    ASSERT_NE(record, nullptr);
    // Starting a step also writes its guid to the level's save record, and the two must agree.
    EXPECT_EQ(record->TutorialStepActive.value_or(""), first.Guid());
    RunFrames(120);
    ExpectNoError();
}

// The main level runs its tutorial only with missions off: over a copy of
// the content whose settings (rows of "Key" and "Value") switch them off.
class ShippedMainTutorial : public ShippedLevel {
protected:
    // The base SetUp comes first, as dataDir is used right after it. contentDir is switched last,
    // once the copy is complete, and before the test calls LoadGame. The shipped content itself is
    // not changed.
    void SetUp() override {
        ShippedLevel::SetUp();
        const std::filesystem::path copy = dataDir / "content";
        std::filesystem::copy(CASTLE_CONTENT_DIR, copy, std::filesystem::copy_options::recursive);
        const std::filesystem::path settings = copy / "Json" / "GameData.json";
        // The input stream is a temporary that closes at the end of this statement, so the file is
        // no longer open for reading when it is written again below.
        nlohmann::json rows = nlohmann::json::parse(std::ifstream(settings));
        // The value is written as the string "false", not as a JSON boolean. Rows with other keys
        // are written back with their values unchanged.
        for (nlohmann::json &row : rows)
            if (row.value("Key", "") == "missionsEnabled")
                row["Value"] = "false";
        // This stream is a temporary as well, so the text is flushed and the file closed before
        // anything loads it.
        std::ofstream(settings) << rows.dump(4);
        contentDir = copy.string();
    }

    // The main level once ready and its tutorial, every step injected; null when either is missing.
    game::TutorialSceneController *StartMainTutorial() {
        // Also fills the level member, which the tests use afterwards. The checks here are
        // non-fatal because the fatal kind cannot be used in a function that returns a value; a
        // null result tells the caller to stop.
        LoadGame();
        level = WaitForPrepared("game_level");
        EXPECT_NE(level, nullptr) << "the main level never got ready";
        auto *tutorial =
            level != nullptr ? services.scenes->FindObjectOfType<game::TutorialSceneController>(true) : nullptr;
        EXPECT_NE(tutorial, nullptr);
        // The null test stands first, so the step count is never read through a missing
        // controller.
        if (tutorial == nullptr || tutorial->Steps().size() != Steps(SceneJson("game_level")).size()) {
            ADD_FAILURE() << "not every step of the main level was injected";
            return nullptr;
        }
        return tutorial;
    }

    engine::Scope *level = nullptr;
};

TEST_F(ShippedMainTutorial, WithMissionsOffTheMainLevelsFirstStepStarts) {
    game::TutorialSceneController *tutorial = StartMainTutorial();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->Steps().front()->IsActive());
    RunFrames(120);
    ExpectNoError();
}

// The leader plays the graph as a player would: he pays for the sawmill and
// the quarry at their build zones and gathers at their collect zones, pays
// for the barracks (it needs the quarry), waits for its squad and sails from
// the travel zone through the panel and the map.
TEST_F(ShippedMainTutorial, WithMissionsOffTheMainLevelsGraphPlaysToTheSail) {
    game::TutorialSceneController *tutorial = StartMainTutorial();
    ASSERT_NE(tutorial, nullptr);
    const std::vector<game::TutorialStep *> &steps = tutorial->Steps();
    // The calls below address steps by index and rely on this order: build, gather, build, gather,
    // build, wait for the squad, sail.
    ASSERT_EQ(steps.size(), 7u);
    auto &characters = level->Resolve<game::ICharactersController>();
    auto &currencies = level->Resolve<game::ICurrencyController>();
    // Each currency is set to 2000 before the first step, so the leader can pay without first
    // earning it.
    for (const char *id : {"Gold", "Wood", "Stone"})
        currencies.SetCurrency(std::make_shared<game::CurrencyAmount>(currencies.GetCurrencyDataById(id), 2000));
    // Keeps the leader at `at` until the step completes.
    auto standUntilDone = [&](game::TutorialStep &step, engine::Transform *at) {
        // A step must become active by itself, once the one before it is done, before the leader
        // is moved for it.
        EXPECT_TRUE(RunUntil([&] { return step.IsActive(); }, 600)) << step.StepName() << " never started";
        // Without a place to stand, only the start is checked. The squad step is passed this way,
        // and its completion is awaited separately below.
        if (at == nullptr)
            return;
        RunUntil(
            [&] {
                // Set again on each poll, not just once, so the leader is back on the spot if
                // anything moves him in between.
                characters.PlayerMainTransform()->SetPosition(at->Position());
                return step.IsComplete();
            },
            1800);
        EXPECT_TRUE(step.IsComplete()) << step.StepName();
    };
    // Follows the step to its building, the building to its trigger and the trigger to the zone,
    // with a null check at each link. A step of another kind fails the cast and gives null.
    auto buildZone = [](game::TutorialStep *step) -> engine::Transform * {
        auto *build = dynamic_cast<game::TsBuildBuilding *>(step);
        game::BuildingView *view = build != nullptr ? build->buildingView.Get() : nullptr;
        // The qualified name selects the GameObject of engine::Component.
        auto *trigger =
            view != nullptr ? view->engine::Component::GameObject().GetComponent<game::OcBuildTrigger>() : nullptr;
        game::TriggerZone *zone = trigger != nullptr ? trigger->BuildTriggerZone() : nullptr;
        return zone != nullptr ? &zone->GetTransform() : nullptr;
    };
    // A gathering step refers to its zone directly, so no building is involved.
    auto gatherZone = [](game::TutorialStep *step) -> engine::Transform * {
        auto *gather = dynamic_cast<game::TsTriggerZoneActivate *>(step);
        game::TriggerZone *zone = gather != nullptr ? gather->triggerZone.Get() : nullptr;
        return zone != nullptr ? &zone->GetTransform() : nullptr;
    };
    standUntilDone(*steps[0], buildZone(steps[0]));
    standUntilDone(*steps[1], gatherZone(steps[1]));
    standUntilDone(*steps[2], buildZone(steps[2]));
    standUntilDone(*steps[3], gatherZone(steps[3]));
    standUntilDone(*steps[4], buildZone(steps[4]));
    standUntilDone(*steps[5], nullptr);
    // The squad needs time to form, so this wait has the longer limit, and the leader is not held
    // anywhere meanwhile.
    EXPECT_TRUE(RunUntil([&] { return steps[5]->IsComplete(); }, 1800)) << "the barracks' squad never stood";

    auto *sail = dynamic_cast<game::TsBattleActivate *>(steps[6]);
    ASSERT_NE(sail, nullptr);
    EXPECT_TRUE(RunUntil([&] { return sail->IsActive(); }, 600));
    auto *panel = services.scenes->FindObjectOfType<game::UiBattleActivateView>(true);
    ASSERT_NE(panel, nullptr);
    RunUntil(
        [&] {
            // The leader is held at the step's own marker until the panel opens.
            characters.PlayerMainTransform()->SetPosition(sail->targetIndicator->Position());
            return panel->GameObject().ActiveInHierarchy();
        },
        600);
    // Checked before the click, because the panel can be open while this particular button is
    // hidden.
    ASSERT_TRUE(panel->buttonBattleActivateTravel->GameObject().ActiveInHierarchy()) << "the travel panel shows";
    panel->buttonBattleActivateTravel->Click();
    // The first click must not complete the step; only the button on the map does.
    EXPECT_FALSE(sail->IsComplete()) << "the trip starts on the map";
    RunFrames(30);
    auto *map = services.scenes->FindObjectOfType<game::UiBattleActivateMapView>(true);
    ASSERT_NE(map, nullptr);
    map->buttonBattleActivateMap->Click();
    // Read straight after the click with no frame run between, so the step has to complete within
    // the click itself.
    EXPECT_TRUE(sail->IsComplete());
    const auto record = level->Resolve<game::IGameDataController>().CurrentGameData()->LevelVo;
    ASSERT_NE(record, nullptr);
    std::vector<std::string> guids;
    for (game::TutorialStep *step : steps)
        guids.push_back(step->Guid());
    // Comparing whole vectors checks number and order together: seven guids, with no step missing,
    // repeated or swapped.
    EXPECT_EQ(*record->TutorialStepsCompleted, guids) << "each step once, in the order played";
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
