/*
 * Plays lists of feedback steps and checks what they do to a building's scale, a screen fader and
 * a camera rig. The small builders make one step each, the fixture supplies the scene the steps
 * act on, and the world's tween runner moves a play forward frame by frame. Steps between two
 * pauses start together; only a pause delays those after it. A player needs its tween runner set
 * before it plays, which also holds for copies and players read from content.
 */
#include "CameraTestWorld.h"

#include "engine/camera/FeedbackPlayer.h"
#include "engine/camera/ScreenFader.h"
#include "engine/kernel/Log.h"
#include "engine/scene/Random.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace camera_test;

namespace {

// The punch is added to the scale and swings back, so a finished punch leaves the scale as it was.
// The step refers to the caller's transform, which these tests keep in the scene.
FeedbackStep Punch(Transform &target, float duration) {
    FeedbackStep step;
    step.kind = FeedbackKind::PunchScale;
    step.target = &target;
    step.punch = glm::vec3(0.5f);
    step.duration = duration;
    return step;
}

FeedbackStep Pause(float duration) {
    FeedbackStep step;
    step.kind = FeedbackKind::Pause;
    step.duration = duration;
    return step;
}

// Names no fader: the step finds one in the scene when it plays, so a test can remove the fader
// after adding the step.
FeedbackStep Fade(float from, float to, float duration) {
    FeedbackStep step;
    step.kind = FeedbackKind::Fade;
    step.fromAlpha = from;
    step.toAlpha = to;
    step.duration = duration;
    step.color = Color{1.0f, 1.0f, 1.0f, 1.0f};
    return step;
}

FeedbackStep Shake(float duration) {
    FeedbackStep step;
    step.kind = FeedbackKind::CameraShake;
    step.amplitude = 0.4f;
    step.duration = duration;
    return step;
}

// A building to punch, a screen fader, a main camera with a rig on a still
// virtual camera, and an empty feedback player.
class FeedbackFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Random::Seed(11);
        building = &world.scenes->CreateObject("Building").GetTransform();
        // A scale other than 1 lets the tests tell a return to the starting scale from a reset to
        // 1.
        building->SetLocalScale(glm::vec3(2.0f));
        fader = &world.scenes->CreateObject("Fader").AddComponent<ScreenFader>();
        rig = &world.MakeMainCamera();
        world.MakeVirtualCamera("Still", {0, 10, -10});
        // One frame puts the rig on the still camera before anything plays, so later movement of
        // the rig comes from a shake.
        world.Frame(kFrame);
        player = &world.scenes->CreateObject("Feedback").AddComponent<FeedbackPlayer>();
        player->SetTweenRunner(world.tweens);
    }

    // A power of two, so frame times add up without rounding and the steps end on exact frames.
    static constexpr float kFrame = 1.0f / 64;
    World world;
    Transform *building = nullptr;
    ScreenFader *fader = nullptr;
    CameraRig *rig = nullptr;
    FeedbackPlayer *player = nullptr;
};

TEST_F(FeedbackFixture, StepsStartWhenThePausesBeforeThemEnd) {
    player->AddStep(Punch(*building, 0.5f));
    player->AddStep(Pause(0.25f));
    player->AddStep(Fade(0.0f, 1.0f, 0.5f));
    player->AddStep(Pause(0.25f));
    player->AddStep(Shake(0.5f));
    // The punch runs from 0 to 0.5, the fade from 0.25 to 0.75 and the shake from 0.5 to 1.0. The
    // total is the latest end, not the sum of the durations, which would be 2.0.
    EXPECT_FLOAT_EQ(player->TotalDuration(), 1.0f);

    player->PlayFeedbacks();
    world.Run(0.125f, kFrame);
    EXPECT_NE(building->LocalScale(), glm::vec3(2.0f)) << "the punch starts at once";
    EXPECT_EQ(fader->Alpha(), 0.0f) << "the fade waits for the pause";
    // The time is now 0.375, so the fade has run for 0.125 of its 0.5 seconds and the alpha is a
    // quarter.
    world.Run(0.25f, kFrame);
    EXPECT_NEAR(fader->Alpha(), 0.25f, 1e-4f);
    EXPECT_EQ(fader->GetColor(), (Color{1, 1, 1, 1}));
    EXPECT_FALSE(rig->IsShaking());
    // The time is now 0.625: past the second pause, so the shake is on, and past the end of the
    // punch at 0.5.
    world.Run(0.25f, kFrame);
    EXPECT_TRUE(rig->IsShaking());
    EXPECT_EQ(building->LocalScale(), glm::vec3(2.0f)) << "the punch ends exactly where it started";
    EXPECT_TRUE(player->IsPlaying());

    world.Run(0.5f, kFrame);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(fader->Alpha(), 1.0f);
    world.Frame(kFrame);
    EXPECT_FALSE(rig->IsShaking());
    EXPECT_EQ(rig->GetTransform().Position(), glm::vec3(0, 10, -10));
}

TEST_F(FeedbackFixture, PlayingAgainLandsTheFirstPlayFirst) {
    player->AddStep(Punch(*building, 0.5f));
    player->AddStep(Fade(1.0f, 0.0f, 0.5f));
    player->PlayFeedbacks();
    world.Run(0.25f, kFrame);
    // The first play is cut off halfway and has to be brought to its end first: scale 2 and alpha
    // 0. If the second punch took the scale it found in mid-swing as its base, it would end there
    // and the building would stay distorted.
    player->PlayFeedbacks();
    EXPECT_EQ(building->LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(fader->Alpha(), 0.0f);
    world.Run(0.5f, kFrame);
    EXPECT_EQ(building->LocalScale(), glm::vec3(2.0f)) << "the second punch starts from the true scale";
}

TEST_F(FeedbackFixture, CopyPlaysAndKeepsItsTargetsOutsideTheCopy) {
    player->AddStep(Punch(*building, 0.5f));
    SceneObject *copy = world.scenes->Instantiate(player->GameObject());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Feedback(Clone)");
    FeedbackPlayer *copied = copy->GetComponent<FeedbackPlayer>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->Steps().size(), 1u);
    // The building lies outside the copied object, so the copy must keep the same target. Targets
    // inside a copied hierarchy are moved to their counterparts instead, as the content test below
    // shows.
    EXPECT_EQ(copied->Steps()[0].target.Get(), building);
    copied->SetTweenRunner(world.tweens);
    world.scenes->Destroy(*copy, 2.0f);

    copied->PlayFeedbacks();
    world.Run(0.25f, kFrame);
    EXPECT_NE(building->LocalScale(), glm::vec3(2.0f));
    // Together with the first run this makes 2.25 seconds, past the delayed destruction at 2. Only
    // the original player is then left.
    world.Run(2.0f, kFrame);
    EXPECT_EQ(building->LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(world.scenes->FindObjectsOfType<FeedbackPlayer>().size(), 1u) << "the copy is gone after 2 s";
}

TEST_F(FeedbackFixture, DestroyedPlayerEndsItsPlaySilently) {
    player->AddStep(Pause(0.25f));
    player->AddStep(Shake(0.5f));
    player->PlayFeedbacks();
    // The runner belongs to the world and outlives the player, so the player's sequence has to
    // leave it when the player is destroyed.
    world.scenes->DestroyImmediate(player->GameObject());
    world.Run(1.0f, kFrame);
    EXPECT_FALSE(rig->IsShaking());
    EXPECT_EQ(world.tweens.ActiveSequences(), 0u);
}

TEST_F(FeedbackFixture, StepsWithNothingToActOnAreLoggedAndSkipped) {
    FeedbackStep aimless = Punch(*building, 0.5f);
    // Each of the three steps lacks something different: a target, a fader and a camera rig. The
    // fader is destroyed after its step was added, which shows that the search happens on play.
    // One unusable step must not keep the later ones from being tried.
    aimless.target = nullptr;
    player->AddStep(aimless);
    player->AddStep(Fade(0.0f, 1.0f, 0.5f));
    world.scenes->DestroyImmediate(fader->GameObject());
    world.scenes->DestroyImmediate(rig->GameObject());
    player->AddStep(Shake(0.5f));
    LogCapture capture;
    player->PlayFeedbacks();
    world.Run(1.0f, kFrame);
    EXPECT_TRUE(capture.Contains("punch scale step has no target"));
    EXPECT_TRUE(capture.Contains("fade step has no screen fader"));
    EXPECT_TRUE(capture.Contains("found no main camera with a rig"));
}

TEST_F(FeedbackFixture, StepsReadFromContent) {
    world.files.Add("Prefabs/Hit.json", R"({"root": {"name": "Hit", "children": [
      {"name": "Body"},
      {"name": "Feedback", "components": [{"type": "FeedbackPlayer", "fields": {"steps": [
        {"kind": "PunchScale", "target": "Hit/Body", "punch": [0.3, 0.3, 0.3], "duration": 0.4, "vibrato": 6,
         "elasticity": 0.5},
        {"kind": "Pause", "duration": 0.1},
        {"kind": "CameraShake", "amplitude": 0.2, "frequency": 8, "duration": 0.3}]}}]}]}})");
    const Template *hit = world.resources.Load<Template>("Prefabs/Hit");
    ASSERT_NE(hit, nullptr);
    ASSERT_TRUE(world.resources.Report().IsEmpty()) << world.resources.Report().ToString();
    SceneObject *copy = world.scenes->Instantiate(*hit);
    FeedbackPlayer &feedback = *copy->FindChild("Feedback")->GetComponent<FeedbackPlayer>();
    ASSERT_EQ(feedback.Steps().size(), 3u);
    // The path in the content names the template's body, but the copy's step must point to the
    // copy's own body.
    EXPECT_EQ(feedback.Steps()[0].target.Get(), &copy->FindChild("Body")->GetTransform());
    EXPECT_EQ(feedback.Steps()[0].vibrato, 6);
    EXPECT_EQ(feedback.Steps()[2].kind, FeedbackKind::CameraShake);
    // The punch ends at 0.4, and the shake, which starts after the pause of 0.1 and lasts 0.3,
    // ends at 0.4 as well.
    EXPECT_FLOAT_EQ(feedback.TotalDuration(), 0.4f);
    feedback.SetTweenRunner(world.tweens);
    feedback.PlayFeedbacks();
    // 0.2 / (1/64) = 12.8 rounds to 13 frames, about 0.203 seconds, which lies inside the shake's
    // span from 0.1 to 0.4. The rig that shakes is the fixture's main camera, not a part of the
    // prefab.
    world.Run(0.2f, kFrame);
    EXPECT_TRUE(rig->IsShaking());
}

} // namespace
