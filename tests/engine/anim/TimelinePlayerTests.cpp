/*
 * Runs a TimelinePlayer inside a small scene loaded from JSON and checks which of its calls reach
 * a receiver component, in what order and at what time. The fixture instantiates the scene, finds
 * the player and the receiver, and points a global journal at its own vector. The receiver's
 * methods append "object.method" to that journal, so the tests move frames and then compare its
 * contents. Hooks on the receiver let a test stop or destroy things from inside a call, while the
 * player is still updating.
 */
#include "AnimTestWorld.h"

#include "engine/anim/TimelinePlayer.h"
#include "engine/anim/TimelineReceiver.h"
#include "engine/kernel/Log.h"
#include "engine/scene/Template.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace anim_test;

namespace {

// Global because the scene creates the receiver from JSON, which leaves no place to hand it the
// fixture's vector. While it is null, Note does nothing.
std::vector<std::string> *gJournal = nullptr;

// A capture-zone-like component with hooks for a timeline.
class CaptureHooks : public Component, public ITimelineReceiver {
public:
    // Both hooks run after the method has written its note, so the journal holds the call even
    // when the hook destroys the object.
    std::function<void()> onLoadNextLevel;
    std::function<void()> onShowVictoryUI;

    void ShowVictoryUI() {
        Note("ShowVictoryUI");
        if (onShowVictoryUI)
            onShowVictoryUI();
    }
    void ShowRewardFX() { Note("ShowRewardFX"); }
    void LoadNextLevel() {
        Note("LoadNextLevel");
        if (onLoadNextLevel)
            onLoadNextLevel();
    }

    bool OnTimelineCall(std::string_view method) override {
        // Maps the method names used in the timeline to member functions. Being static, the table
        // is built on the first call and shared by all instances, so the object is passed to Call.
        static const MethodTable<CaptureHooks> kMethods{{"ShowVictoryUI", &CaptureHooks::ShowVictoryUI},
                                                        {"ShowRewardFX", &CaptureHooks::ShowRewardFX},
                                                        {"LoadNextLevel", &CaptureHooks::LoadNextLevel}};
        return kMethods.Call(*this, method);
    }

private:
    void Note(const char *what) {
        if (gJournal)
            gJournal->push_back(Name() + "." + what);
    }
};

// The calls are listed out of time order (2.5, 0.5, 1.0), so a player that ran them in file order
// would fail the order test. Targets are paths that start at the root's name.
constexpr const char *kCaptureScene = R"({"root": {"name": "Capture", "children": [
  {"name": "Zone", "components": [{"type": "CaptureHooks"}]},
  {"name": "Director", "components": [{"type": "TimelinePlayer", "fields": {
     "duration": 3,
     "calls": [
       {"time": 2.5, "target": "Capture/Zone", "method": "LoadNextLevel"},
       {"time": 0.5, "target": "Capture/Zone", "method": "ShowVictoryUI"},
       {"time": 1.0, "target": "Capture/Zone", "method": "ShowRewardFX"}]}}]}
]}})";

class TimelineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        gJournal = &journal;
        // Has to come before the load, because the JSON names the component by this string.
        world.registry.Type<CaptureHooks>("CaptureHooks");
        world.files.Add("Prefabs/Capture.json", kCaptureScene);
        const Template *capture = world.resources.Load<Template>("Prefabs/Capture");
        ASSERT_NE(capture, nullptr);
        ASSERT_TRUE(world.resources.Report().IsEmpty()) << world.resources.Report().ToString();
        root = world.scenes->Instantiate(*capture);
        ASSERT_NE(root, nullptr);
        player = root->FindChild("Director")->GetComponent<TimelinePlayer>();
        hooks = root->FindChild("Zone")->GetComponent<CaptureHooks>();
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        // The scene goes first, while the journal can still take notes. Then the pointer is
        // cleared so it does not outlive the fixture's vector.
        world.scenes.reset();
        gJournal = nullptr;
    }

    World world;
    std::vector<std::string> journal;
    SceneObject *root = nullptr;
    TimelinePlayer *player = nullptr;
    CaptureHooks *hooks = nullptr;
};

TEST_F(TimelineFixture, CallsRunInTimeOrderAtTheirTimes) {
    world.Run(1.0f, 0.25f);
    EXPECT_TRUE(journal.empty()) << "nothing runs before Play";

    player->Play();
    // Quarter-second steps add up exactly in floating point. The play stands at 0.25 here, reaches
    // the first call's time of 0.5 in the next step, and ends at 3.0 after ten more.
    world.Run(0.25f, 0.25f);
    EXPECT_TRUE(journal.empty());
    world.Run(0.25f, 0.25f);
    EXPECT_EQ(journal, std::vector<std::string>{"Zone.ShowVictoryUI"});
    world.Run(2.5f, 0.25f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Zone.ShowVictoryUI", "Zone.ShowRewardFX", "Zone.LoadNextLevel"}));
    EXPECT_FALSE(player->IsPlaying()) << "it stops at its duration";
}

TEST_F(TimelineFixture, PlayStartsOverAndStopDropsTheRest) {
    player->Play();
    // One second covers the calls at 0.5 and 1.0 but not the one at 2.5, so each of the two plays
    // adds two entries. After Stop, three more seconds would have reached 2.5.
    world.Run(1.0f, 0.25f);
    player->Play();
    world.Run(1.0f, 0.25f);
    EXPECT_EQ(journal.size(), 4u) << "a second Play runs the early calls again";
    player->Stop();
    world.Run(3.0f, 0.25f);
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(TimelineFixture, CallThatStopsTheTimelineEndsThatFrame) {
    // LoadNextLevel is the last call in time, so all three are noted even though this hook
    // destroys the whole scene tree, player included, from inside the player's own update.
    hooks->onLoadNextLevel = [this] { world.scenes->Destroy(*root); };
    player->Play();
    world.Frame(3.0f); // every call is due in this one frame
    EXPECT_EQ(journal.size(), 3u);
    world.Frame(0.1f);
    EXPECT_EQ(world.scenes->FindObjectOfType<TimelinePlayer>(), nullptr);
}

// Ends the play from the earliest call, at 0.5, in a frame where the calls at 1.0 and 2.5 are due
// as well. One journal entry means the player looks at its state again after a call instead of
// finishing the list.
TEST_F(TimelineFixture, CallThatEndsThePlayRunsNothingAfterIt) {
    struct Row {
        const char *name;
        std::function<void(SceneManager &, TimelinePlayer &)> end;
    };
    const Row rows[] = {
        {"stop", [](SceneManager &, TimelinePlayer &player) { player.Stop(); }},
        {"destroy", [](SceneManager &scenes, TimelinePlayer &player) { scenes.DestroyImmediate(player.GameObject()); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        journal.clear();
        hooks->onShowVictoryUI = [this, &row] { row.end(*world.scenes, *player); };
        if (world.scenes->FindObjectOfType<TimelinePlayer>() == nullptr) {
            player = &root->FindChild("Zone")->AddComponent<TimelinePlayer>();
            player->AddCall({0.5f, ObjectRef<SceneObject>(), "ShowVictoryUI"});
            player->AddCall({1.0f, ObjectRef<SceneObject>(), "ShowRewardFX"});
        }
        player->Play();
        world.Frame(3.0f); // every call is due in this one frame
        EXPECT_EQ(journal, std::vector<std::string>{"Zone.ShowVictoryUI"});
    }
}

TEST_F(TimelineFixture, UnknownMethodOrGoneTargetIsLoggedAndSkipped) {
    SceneObject &stranger = world.scenes->CreateObject("Stranger");
    // Neither added call can succeed: the method table has no "Explode", and the stranger is
    // destroyed before Play. Both fall due in the first 0.25 step, ahead of the three calls from
    // the scene.
    player->AddCall({0.1f, ObjectRef<SceneObject>(root->FindChild("Zone")), "Explode"});
    player->AddCall({0.2f, ObjectRef<SceneObject>(stranger), "ShowVictoryUI"});
    world.scenes->DestroyImmediate(stranger);
    LogCapture capture;
    player->Play();
    world.Run(3.0f, 0.25f);
    EXPECT_TRUE(capture.Contains("has the method \"Explode\""));
    EXPECT_TRUE(capture.Contains("the object of \"ShowVictoryUI\" is gone"));
    EXPECT_EQ(journal.size(), 3u) << "the good calls still run";
}

TEST_F(TimelineFixture, InactivePlayerWaits) {
    player->Play();
    // The play has already started when the object goes inactive. Reactivating it is enough to let
    // the calls run, with no second Play.
    player->GameObject().SetActive(false);
    world.Run(3.0f, 0.25f);
    EXPECT_TRUE(journal.empty());
    player->GameObject().SetActive(true);
    world.Run(3.0f, 0.25f);
    EXPECT_EQ(journal.size(), 3u);
}

} // namespace
