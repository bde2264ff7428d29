/*
 * Drives a TargetCameraController frame by frame against scene cameras and checks preset choice,
 * following, timed moves, zooms, jumps and disposal. A test lists its cameras with Cameras, hands
 * them over with Start, calls the controller and then advances time with Frame, Frames or Seconds.
 * Callbacks made by Note append to the shared journal, so one comparison shows which completions
 * ran and in what order. The timings count on frames of an eighth of a second: four frames finish
 * a move of 0.5 s.
 */
#include "LevelFixture.h"

#include "game/config/tables/RemoteGameConfigSource.h"
#include "game/core/level/TargetCameraController.h"
#include "sdk/vexolt/VexoltGameConfig.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>

namespace level_test {
namespace {

class FakeTargetCameraFactory final : public game::ITargetCameraFactory {
public:
    explicit FakeTargetCameraFactory(engine::SceneManager &scenes) : _scenes(scenes) {}
    // Stays at 1 when the same controller starts a second level, which is how the tests see that
    // the target is reused.
    int made = 0;

    game::TargetCameraView *Create() override {
        ++made;
        return &_scenes.CreateObject("TargetCamera").AddComponent<game::TargetCameraView>();
    }

private:
    engine::SceneManager &_scenes;
};

class CameraFixture : public LevelFixture, public ::testing::Test {
protected:
    CameraFixture() {
        leader = &scenes->CreateObject("Leader");
        leader->GetTransform().SetPosition({-4, 0, 3});
        // Sets the transform but not characters.leader, so tests that skip WithLeader can check
        // where a move ended without following pulling the target away.
        characters.leaderTransform = &leader->GetTransform();
        // The address is already valid here, because members are built before the constructor body
        // runs.
        ticks.push_back(&controller);
    }

    // Cameras named in order; the inventory holds them sorted by name.
    void Cameras(std::initializer_list<const char *> names) {
        for (const char *name : names) {
            auto &camera = scenes->CreateObject(name).AddComponent<engine::VirtualCamera>();
            // Three different non-zero values make both the drop to zero and an exact restore
            // visible.
            camera.SetDamping({1, 2, 3});
            sceneData.VirtualCameras.emplace_back(&camera);
        }
    }
    void Start() { controller.SetSceneData(sceneData); }
    // Gives the registry a leader; the view itself is never looked into.
    void WithLeader() { characters.leader = reinterpret_cast<game::CharacterView *>(&leaderAnchor); }
    glm::vec3 Target() const { return controller.TargetCamera()->GetTransform().Position(); }
    std::function<void()> Note(std::string text) {
        // The text is captured by value, since the callback runs long after the argument is gone.
        return [this, text] { journal.push_back(text); };
    }

    engine::SceneObject *leader = nullptr;
    int leaderAnchor = 0;
    // Must stay above the controller, whose constructor takes it: members are initialised in
    // declaration order.
    FakeTargetCameraFactory factory{*scenes};
    game::TargetCameraController controller{characters, factory, config, tweens, scheduler};
};

struct PresetRow {
    const char *name;
    int preset;
    const char *chosen;

    // GoogleTest finds this through the argument type and prints the row's name instead of its raw
    // bytes.
    friend void PrintTo(const PresetRow &row, std::ostream *out) { *out << row.name; }
};

class CameraPresets : public CameraFixture, public ::testing::WithParamInterface<PresetRow> {};

TEST_P(CameraPresets, ChoosesTheClampedCameraAndOnlyIt) {
    Cameras({"A", "B", "C"});
    Start();
    // Overrides whatever Start chose, so the previously active camera has to be switched off as
    // well.
    controller.SetCameraPreset(GetParam().preset);
    ASSERT_NE(controller.VirtualCamera(), nullptr);
    EXPECT_EQ(controller.VirtualCamera()->Name(), GetParam().chosen);
    for (const auto &camera : sceneData.VirtualCameras) {
        EXPECT_EQ(camera->GameObject().ActiveSelf(), camera->Name() == GetParam().chosen) << camera->Name();
    }
    EXPECT_EQ(controller.VirtualCamera()->Follow(), &controller.TargetCamera()->GetTransform());
}

// Presets count from 1 and are clamped to the list: with three cameras 2 gives index 1, "B", while
// 0 and below give "A" and 3 and above give "C". INT_MIN catches code that subtracts 1 before
// clamping, which would overflow.
INSTANTIATE_TEST_SUITE_P(Presets, CameraPresets,
                         ::testing::Values(PresetRow{"Two", 2, "B"}, PresetRow{"One", 1, "A"},
                                           PresetRow{"Zero", 0, "A"}, PresetRow{"Negative", -1, "A"},
                                           PresetRow{"Lowest", INT_MIN, "A"}, PresetRow{"Three", 3, "C"},
                                           PresetRow{"Seven", 7, "C"}),
                         [](const auto &info) { return std::string(info.param.name); });

class FixedRemoteConfig final : public game::IRemoteGameConfigSource {
public:
    sdk::VexoltGameConfig record;
    const sdk::VexoltGameConfig &RemoteGameConfig() const override { return record; }
};

// Both sources disagree on purpose: the settings say 3, camera "C", and the remote record says 1,
// camera "A". The chosen name therefore tells which one was read.
TEST_F(CameraFixture, LevelStartTakesTheRemotePresetOnlyWhileRemoteConfigIsOn) {
    struct Row {
        bool useRemoteConfig;
        const char *chosen;
    } rows[] = {{false, "C"}, {true, "A"}};
    for (const Row &row : rows) {
        Cameras({"A", "B", "C"});
        FixedRemoteConfig remote;
        remote.record.camera_preset = 1;
        config.SetRemoteConfigSource(&remote);
        // Has to come before Start, because the level start is where the preset is picked.
        Settings(std::string(R"({"defaultCameraPreset": 3, "useRemoteConfig": )") +
                 (row.useRemoteConfig ? "true" : "false") + "}");
        Start();
        EXPECT_EQ(controller.VirtualCamera()->Name(), row.chosen) << "remote config on: " << row.useRemoteConfig;
        // The source is local to this pass, so the config must let go of it before it goes out of
        // scope.
        config.SetRemoteConfigSource(nullptr);
        // Without this the second pass would hand over six cameras, two of each name.
        sceneData.VirtualCameras.clear();
    }
    EXPECT_EQ(factory.made, 1) << "one target per level";
}

TEST_F(CameraFixture, TargetFollowsTheLeaderUnlessBlockedOrMoving) {
    Cameras({"A"});
    Start();
    WithLeader();
    Frame();
    EXPECT_EQ(Target(), leader->GetTransform().Position());

    controller.BlockFollowToLeader(true);
    leader->GetTransform().SetPosition({1, 0, 1});
    Frame();
    EXPECT_NE(Target(), leader->GetTransform().Position()) << "blocked";
    // Lifted before the move, so that the move alone is what holds following back below.
    controller.BlockFollowToLeader(false);

    controller.MoveToByDuration({8, 0, 0}, 0.5f, Note("moved"));
    // Four frames of 0.125 s add up to exactly the 0.5 s of the move, so its last frame is
    // included.
    Frames(4);
    EXPECT_EQ(journal, Journal{"moved"});
    EXPECT_EQ(Target(), glm::vec3(8, 0, 0)) << "no following during the move, including its last frame";
    Frame();
    EXPECT_EQ(Target(), leader->GetTransform().Position()) << "following resumes on the next frame";
}

TEST_F(CameraFixture, NewMoveKillsTheRunningOneWithoutItsCompletion) {
    Cameras({"A"});
    Start();
    controller.MoveToByDuration({8, 0, 0}, 1.0f, Note("first"));
    Frames(2);
    controller.MoveToByDuration({0, 0, 4}, 0.5f, Note("second"));
    // Outlasts the 0.75 s the first move had left, so a surviving first move would have added its
    // note and pulled the target to x = 8.
    Seconds(2.0);
    EXPECT_EQ(journal, Journal{"second"});
    EXPECT_EQ(Target(), glm::vec3(0, 0, 4));
}

TEST_F(CameraFixture, MoveBySpeedTakesDistanceOverSpeedLinearly) {
    Cameras({"A"});
    Start();
    // Fixes the starting point: 10 units at speed 5 take 2 s, which the checks below rely on.
    controller.SetPositionTo({0, 0, 0});
    controller.MoveToBySpeed({10, 0, 0}, 5.0f, Note("arrived"));
    Seconds(1.0);
    EXPECT_NEAR(Target().x, 5.0f, 1e-4f) << "halfway after half the time";
    // 1 s plus seven frames is 1.875 s, one frame short of arrival.
    Frames(7);
    EXPECT_TRUE(journal.empty()) << "not there before 2 s";
    Frame();
    EXPECT_EQ(journal, Journal{"arrived"});
    EXPECT_NEAR(Target().x, 10.0f, 1e-5f);
}

// The view opens from 60 to 110 degrees in one second, passing 85 halfway, and CameraIn takes the
// same second back to 60. SetCameraInFov reaches 110 at once, with no frame in between.
TEST_F(CameraFixture, ZoomWidensByTheIncrementAndComesBack) {
    Cameras({"A"});
    Start();
    controller.CameraOut(Note("out"));
    Seconds(0.5);
    EXPECT_NEAR(controller.VirtualCamera()->FieldOfView(), 85.0f, 1e-3f);
    Seconds(0.5);
    EXPECT_EQ(journal, Journal{"out"});
    EXPECT_FLOAT_EQ(controller.VirtualCamera()->FieldOfView(), 110.0f);
    controller.CameraIn(Note("in"));
    Seconds(1.0);
    EXPECT_EQ(journal, (Journal{"out", "in"}));
    EXPECT_FLOAT_EQ(controller.VirtualCamera()->FieldOfView(), 60.0f);
    controller.SetCameraInFov();
    EXPECT_FLOAT_EQ(controller.VirtualCamera()->FieldOfView(), 110.0f);
}

TEST_F(CameraFixture, JumpDropsTheDampingForOneFrame) {
    Cameras({"A"});
    Start();
    controller.SetPositionTo({3, 0, 3});
    // If this jump saved the damping again it would save the zero set by the first one, and the
    // next frame would restore zero instead of (1, 2, 3).
    controller.SetPositionTo({5, 0, 5}); // a second jump in the same frame keeps the saved damping
    EXPECT_EQ(Target(), glm::vec3(5, 0, 5));
    EXPECT_EQ(controller.VirtualCamera()->Damping(), glm::vec3(0.0f));
    Frame();
    EXPECT_EQ(controller.VirtualCamera()->Damping(), glm::vec3(1, 2, 3));
}

TEST_F(CameraFixture, MoveWithoutUsableSpeedArrivesAtOnce) {
    Cameras({"A"});
    Start();
    WithLeader();
    // NaN fails every ordered comparison, so a plain "speed <= 0" test would let it through;
    // infinity is positive and needs its own check too.
    for (float speed : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        journal.clear();
        controller.MoveToByDuration({9, 9, 9}, 5.0f, Note("killed"));
        // Opened after the first move, so the count covers the MoveToBySpeed call alone.
        engine::LogCapture log;
        controller.MoveToBySpeed({7, 0, 7}, speed, Note("done"));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << speed;
        EXPECT_EQ(journal, Journal{"done"}) << speed;
        EXPECT_EQ(Target(), glm::vec3(7, 0, 7)) << speed;
        // A move still marked as running would keep the target at (7, 0, 7) on this frame.
        Frame();
        EXPECT_EQ(Target(), leader->GetTransform().Position()) << "following is not left off, speed " << speed;
        EXPECT_EQ(journal, Journal{"done"}) << "the earlier move was killed, speed " << speed;
    }
}

TEST_F(CameraFixture, LevelWithoutCamerasChoosesNoneAndCameraCallsDoNothing) {
    engine::LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains("[TargetCameraController] the level has no virtual camera"));
    EXPECT_EQ(controller.VirtualCamera(), nullptr);
    controller.SetPositionTo({2, 0, 2});
    controller.SetCameraInFov();
    // The completion runs inside the call, since there is no camera whose zoom could end later.
    controller.CameraOut(Note("out"));
    EXPECT_EQ(journal, Journal{"out"}) << "a presentation waiting for the zoom goes on";
    EXPECT_EQ(Target(), glm::vec3(2, 0, 2));
    // Lets anything the jump left for the next frame run while there is no camera.
    Frame();
}

// Three things are pending at disposal: a move of 0.5 s, a zoom of 1 s and the damping restore due
// on the next frame. The second that follows is long enough for each to show itself if it
// survived.
TEST_F(CameraFixture, DisposalEndsMovesZoomsAndTheDampingRestore) {
    Cameras({"A"});
    Start();
    controller.MoveToByDuration({8, 0, 0}, 0.5f, Note("moved"));
    controller.CameraOut(Note("out"));
    controller.SetPositionTo({1, 0, 1});
    controller.Dispose();
    Seconds(1.0);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(controller.VirtualCamera()->Damping(), glm::vec3(0.0f)) << "no restore into a disposed level";
}

} // namespace
} // namespace level_test
