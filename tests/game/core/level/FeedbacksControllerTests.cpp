/*
 * Checks that a feedback signal plays a short-lived copy of the given player and leaves the
 * original untouched. Signals go over the fixture's bus to the controller, which takes its copies
 * through the pool controller, and the fixture's frames make the time pass.
 */
#include "LevelFixture.h"

#include "game/core/level/FeedbacksController.h"
#include "game/core/level/PoolController.h"
#include "game/core/scenes/GameSceneConfig.h"

#include "engine/camera/FeedbackPlayer.h"

#include <gtest/gtest.h>

namespace level_test {
namespace {

class FeedbacksFixture : public LevelFixture, public ::testing::Test {
protected:
    // The player type is registered before a test creates or copies one, and the controller is
    // initialized before any signal is fired.
    FeedbacksFixture() {
        engine::FeedbackPlayer::Register(registry);
        feedbacks.Initialize();
    }
    // Runs ahead of the base destructor, so the controller lets go while the bus, scope and scene
    // still exist.
    ~FeedbacksFixture() override { feedbacks.Dispose(); }

    size_t Players() const { return scenes->FindObjectsOfType<engine::FeedbackPlayer>(true).size(); }

    // Declared before the pools, which take it by reference, as they do the loot factory.
    game::GameSceneConfig *gameSceneConfig =
        &scenes->CreateObject("GameSceneConfig").AddComponent<game::GameSceneConfig>();
    NoLoot noLoot;
    game::PoolController pools{*gameSceneConfig, config, sceneController, noLoot, *scenes, scheduler};
    game::FeedbacksController feedbacks{bus, pools};
};

TEST_F(FeedbacksFixture, EachSignalPlaysACopyThatIsGoneTwoSecondsLater) {
    engine::SceneObject &button = scenes->CreateObject("Button");
    engine::SceneObject &holder = scenes->CreateObject("Feedback");
    holder.GetTransform().SetParent(&button.GetTransform());
    auto &player = holder.AddComponent<engine::FeedbackPlayer>();
    engine::FeedbackStep punch;
    punch.target = &button.GetTransform();
    punch.duration = 0.5f;
    player.AddStep(punch);

    bus.Fire(game::SignalPlayFeedback{&player});
    auto all = scenes->FindObjectsOfType<engine::FeedbackPlayer>();
    ASSERT_EQ(all.size(), 2u);
    // The search promises no order, so the copy is whichever of the two is not the original.
    engine::FeedbackPlayer *copy = all[0] == &player ? all[1] : all[0];
    EXPECT_TRUE(copy->IsPlaying());
    EXPECT_FALSE(player.IsPlaying()) << "the original is left alone";
    EXPECT_EQ(copy->GetTransform().Parent(), nullptr) << "copies go to the top of the scene";

    engine::ObjectRef<engine::FeedbackPlayer> copyRef(copy);
    // 1.875 seconds are 15 frames of 0.125, and the copy is still there. The sixteenth frame
    // reaches 2.0 exactly and removes it, long after the half-second punch has ended.
    Seconds(1.875);
    EXPECT_FALSE(copyRef.IsNone());
    Frame();
    EXPECT_TRUE(copyRef.IsNone());
    EXPECT_EQ(Players(), 1u);
}

TEST_F(FeedbacksFixture, SignalWithoutAPlayerDoesNothing) {
    bus.Fire(game::SignalPlayFeedback{nullptr});
    EXPECT_EQ(Players(), 0u);
}

} // namespace
} // namespace level_test
