/*
 * Checks how a camera rig picks a live virtual camera, blends to it, and adds noise and shake on
 * top. Each test builds its own World, places cameras in it and steps frames, then compares the
 * pose of the main camera with numbers worked out by hand. The rig takes up a change only when a
 * frame runs, so a test always steps at least once between a change and its check. Time steps of
 * 1/64 s are used for the blends because they add up exactly in binary floating point.
 */
#include "CameraTestWorld.h"

#include "engine/scene/Random.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace engine;
using namespace camera_test;

namespace {

// A rig, a target and one virtual camera following it at an offset.
class FollowFixture : public ::testing::Test {
protected:
    // The target is created at the origin and the follower is placed there too, so its first pose
    // has to come from the offset of 10 up and 8 back. Tests may set the damping before stepping
    // the first frame.
    void SetUp() override {
        rig = &world.MakeMainCamera();
        target = &world.scenes->CreateObject("Target").GetTransform();
        follower = &world.MakeVirtualCamera("Follower", {0, 0, 0});
        follower->SetFollow(target);
        follower->SetFollowOffset({0, 10, -8});
    }
    // Where the follower should be minus where it is, so zero means it has caught up. The offset
    // is added along the world axes; no test here turns the target.
    glm::vec3 Error() const { return target->Position() + follower->FollowOffset() - follower->State().position; }

    World world;
    CameraRig *rig = nullptr;
    Transform *target = nullptr;
    VirtualCamera *follower = nullptr;
};

// One frame rate and damping time per row. PrintTo makes gtest show the row's name instead of its
// raw bytes.
struct DampingRow {
    const char *name;
    float fps;
    float damping;

    friend void PrintTo(const DampingRow &row, std::ostream *out) { *out << row.name; }
};

class Damping : public FollowFixture, public ::testing::WithParamInterface<DampingRow> {};

// Damping is the time after which 1 % of the distance is left. What remains is 0.01^(t/d), so the
// result depends on the elapsed time and not on the number of frames.
TEST_P(Damping, LeavesOnePercentAfterTheDampingTime) {
    const float dt = 1.0f / GetParam().fps;
    const float d = GetParam().damping;
    follower->SetDamping(glm::vec3(d));
    world.Frame(dt);
    EXPECT_EQ(glm::length(Error()), 0.0f) << "a newly live camera starts on its target";

    target->SetPosition({10, -4, 6});
    // Measured before any frame runs, so it is the whole distance: the square root of 100 + 16 +
    // 36, about 12.33. The later ratios are taken against it.
    const float jump = glm::length(Error());
    world.Run(d / 2, dt);
    // Exponential: half the time leaves the square root of 1 %, at any frame rate.
    EXPECT_NEAR(glm::length(Error()) / jump, 0.1f, 0.002f);
    world.Run(d / 2, dt);
    EXPECT_LE(glm::length(Error()) / jump, 0.01f + 1e-5f);
    // The lower bound matters as much as the upper one: a camera that jumped straight to its
    // target would have an error of 0 and pass the check above.
    EXPECT_GE(glm::length(Error()) / jump, 0.0099f) << "damping, not a snap";
    EXPECT_EQ(rig->GetTransform().Position(), follower->State().position) << "the main camera sits on the live one";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, Damping,
                         ::testing::Values(DampingRow{"Fps30OneSecond", 30, 1.0f},
                                           DampingRow{"Fps60OneSecond", 60, 1.0f},
                                           DampingRow{"Fps30TwoSeconds", 30, 2.0f},
                                           DampingRow{"Fps60TwoSeconds", 60, 2.0f}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FollowFixture, EachAxisDampsOnItsOwnAndZeroSnaps) {
    // After one second x has snapped, y has 5 * 0.01 = 0.05 left, and z, with a damping of three
    // seconds, has 5 * 0.01^(1/3), about 1.08. One shared damping value could not give all three.
    follower->SetDamping({0.0f, 1.0f, 3.0f});
    world.Frame(0.05f);
    target->SetPosition({5, 5, 5});
    world.Run(1.0f, 0.05f);
    glm::vec3 error = Error();
    EXPECT_EQ(error.x, 0.0f);
    EXPECT_NEAR(error.y, 0.05f, 1e-3f);
    EXPECT_GT(error.z, 1.0f);

    // Zeroing the damping (a jump without camera lag) snaps on the next frame.
    follower->SetDamping(glm::vec3(0.0f));
    world.Frame(0.05f);
    EXPECT_EQ(glm::length(Error()), 0.0f);
}

TEST_F(FollowFixture, ReactivatedCameraStartsOnItsTarget) {
    world.Frame(0.1f);
    // The target moves while the follower is off, so a camera that resumed from its old pose would
    // still be far behind in the frame after it is switched on.
    follower->GameObject().SetActive(false);
    target->SetPosition({30, 0, 0});
    world.Frame(0.1f);
    follower->GameObject().SetActive(true);
    world.Frame(0.1f);
    EXPECT_EQ(glm::length(Error()), 0.0f) << "no damping from where it was left";
}

TEST_F(FollowFixture, PausedGameTimeHoldsTheCamera) {
    world.Frame(0.1f);
    target->SetPosition({3, 0, 0});
    glm::vec3 before = follower->State().position;
    // With a step of zero this runs 60 frames. The target is already 3 units away, so any movement
    // that does not scale with the step would show.
    world.Run(1.0f, 0.0f);
    world.Frame(0.0f);
    EXPECT_EQ(follower->State().position, before);
}

TEST(CameraRig, FollowsTheHighestPriorityThenTheLatestActivated) {
    World world;
    CameraRig &rig = world.MakeMainCamera();
    // Without a blend the rig reaches the chosen camera in the same frame, so positions can be
    // compared exactly.
    rig.SetBlendTime(0.0f);
    VirtualCamera &low = world.MakeVirtualCamera("Low", {1, 0, 0}, 5);
    VirtualCamera &high = world.MakeVirtualCamera("High", {2, 0, 0}, 20);
    world.Frame(0.1f);
    EXPECT_EQ(rig.ActiveVirtualCamera(), &high);
    EXPECT_EQ(rig.GetTransform().Position(), glm::vec3(2, 0, 0));

    VirtualCamera &rival = world.MakeVirtualCamera("Rival", {3, 0, 0}, 20);
    world.Frame(0.1f);
    EXPECT_EQ(rig.ActiveVirtualCamera(), &rival) << "a tie goes to the latest activated";
    // Both cameras have priority 20, so only the order of activation decides. Switching High off
    // and on makes it the later one again, although Rival was created after it.
    high.GameObject().SetActive(false);
    high.GameObject().SetActive(true);
    world.Frame(0.1f);
    EXPECT_EQ(rig.ActiveVirtualCamera(), &high) << "re-activation counts as later";

    // One camera drops out through its component and the other through its object. Both ways must
    // remove it from the choice and leave Low, despite its priority of 5.
    high.SetEnabled(false);
    rival.GameObject().SetActive(false);
    world.Frame(0.1f);
    EXPECT_EQ(rig.ActiveVirtualCamera(), &low);
    EXPECT_EQ(rig.GetTransform().Position(), glm::vec3(1, 0, 0));
}

struct BlendRow {
    const char *name;
    Ease ease;

    friend void PrintTo(const BlendRow &row, std::ostream *out) { *out << row.name; }
};

// Runs the same blend for eases that are symmetric about the middle. An ease that is not, such as
// a plain quadratic ease-in, would give 0.25 at half time and x = 5 instead of 10.
class Blend : public ::testing::TestWithParam<BlendRow> {};

TEST_P(Blend, IsHalfWayAtHalfTime) {
    World world;
    CameraRig &rig = world.MakeMainCamera();
    rig.SetBlendTime(1.0f);
    rig.SetBlendEase(GetParam().ease);
    VirtualCamera &from = world.MakeVirtualCamera("From", {0, 10, 0});
    from.SetFieldOfView(40.0f);
    world.Frame(1.0f / 64);
    EXPECT_FALSE(rig.IsBlending()) << "the first camera is cut to";

    // Priority 11 beats the default of 10. After 32 of 64 frames each value is midway: x between 0
    // and 20 is 10, the field of view between 40 and 60 is 50, and the turn between 0 and 90
    // degrees is 45.
    VirtualCamera &to = world.MakeVirtualCamera("To", {20, 10, 0}, 11);
    to.GetTransform().SetEulerAngles({0, 90, 0});
    to.SetFieldOfView(60.0f);
    from.GameObject().SetActive(false); // as a preset switch does
    world.Run(0.5f, 1.0f / 64);
    EXPECT_TRUE(rig.IsBlending());
    const Camera &camera = *rig.GetComponent<Camera>();
    EXPECT_NEAR(rig.GetTransform().Position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(camera.FieldOfView(), 50.0f, 1e-3f);
    EXPECT_NEAR(glm::degrees(glm::angle(rig.GetTransform().Rotation())), 45.0f, 0.01f);

    world.Run(0.5f, 1.0f / 64);
    EXPECT_FALSE(rig.IsBlending());
    EXPECT_EQ(rig.GetTransform().Position(), to.State().position);
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 60.0f);
}

INSTANTIATE_TEST_SUITE_P(Eases, Blend,
                         ::testing::Values(BlendRow{"Linear", Ease::Linear}, BlendRow{"InOutQuad", Ease::InOutQuad},
                                           BlendRow{"InOutSine", Ease::InOutSine}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CameraRig, SwitchMidBlendStartsFromWhatIsShown) {
    World world;
    CameraRig &rig = world.MakeMainCamera();
    rig.SetBlendTime(1.0f);
    rig.SetBlendEase(Ease::Linear);
    world.MakeVirtualCamera("A", {0, 0, 0}, 10);
    world.Frame(1.0f / 64);
    VirtualCamera &b = world.MakeVirtualCamera("B", {16, 0, 0}, 11);
    world.Run(0.5f, 1.0f / 64);
    float shown = rig.GetTransform().Position().x;
    EXPECT_NEAR(shown, 8.0f, 1e-3f);

    // C shares x = 8 with the pose shown, so x must hold still while y covers 1/64 of 8. A blend
    // that started from B instead would put x at 16 - 8/64 = 15.875.
    world.MakeVirtualCamera("C", {8, 8, 0}, 12);
    world.Frame(1.0f / 64);
    EXPECT_NEAR(rig.GetTransform().Position().y, 8.0f / 64, 1e-3f) << "no jump: the new blend leaves the shown pose";
    EXPECT_NEAR(rig.GetTransform().Position().x, 8.0f, 1e-3f);
    (void)b;
}

TEST(CameraRig, ZeroBlendTimeCuts) {
    World world;
    CameraRig &rig = world.MakeMainCamera();
    rig.SetBlendTime(0.0f);
    // A needs a frame of its own to become live. Otherwise B would be the first camera, which is
    // cut to whatever the blend time is.
    world.MakeVirtualCamera("A", {0, 0, 0}, 10);
    world.Frame(0.1f);
    world.MakeVirtualCamera("B", {5, 0, 0}, 11);
    world.Frame(0.1f);
    EXPECT_EQ(rig.GetTransform().Position(), glm::vec3(5, 0, 0));
    EXPECT_FALSE(rig.IsBlending());
}

class Noise : public ::testing::Test {
protected:
    // Records 60 frames, two seconds, of the rig's position. Each call builds a new World, so two
    // runs start from the same state and differ only by the arguments. The camera follows nothing,
    // so any distance from (0, 5, 0) is noise.
    std::vector<glm::vec3> Positions(uint64_t seed, float amplitudeGain, float frequencyGain) {
        World world;
        CameraRig &rig = world.MakeMainCamera();
        VirtualCamera &camera = world.MakeVirtualCamera("Shaky", {0, 5, 0});
        camera.SetNoiseSeed(seed);
        camera.SetNoiseAmplitudeGain(amplitudeGain);
        camera.SetNoiseFrequencyGain(frequencyGain);
        std::vector<glm::vec3> positions;
        for (int i = 0; i < 60; ++i) {
            world.Frame(1.0f / 30);
            positions.push_back(rig.GetTransform().Position());
        }
        return positions;
    }
};

TEST_F(Noise, ZeroAmplitudeIsStill) {
    for (const glm::vec3 &position : Positions(7, 0.0f, 3.0f))
        EXPECT_EQ(position, glm::vec3(0, 5, 0));
}

TEST_F(Noise, SameSeedRepeatsAndStaysWithinTheProfile) {
    std::vector<glm::vec3> first = Positions(7, 2.0f, 1.0f);
    EXPECT_EQ(first, Positions(7, 2.0f, 1.0f));
    EXPECT_NE(first, Positions(8, 2.0f, 1.0f));
    float largest = 0.0f;
    // The bound holds for each axis on its own, not for the length of the offset: a profile
    // amplitude of 0.05 times a gain of 2 allows 0.1 per axis.
    for (const glm::vec3 &position : first) {
        glm::vec3 offset = position - glm::vec3(0, 5, 0);
        largest = std::max({largest, std::fabs(offset.x), std::fabs(offset.y), std::fabs(offset.z)});
    }
    EXPECT_GT(largest, 0.01f) << "a gain moves it";
    EXPECT_LE(largest, 0.05f * 2.0f + 1e-5f) << "never beyond the profile times the gain";
}

TEST_F(Noise, FrequencyGainZeroFreezesTheWobble) {
    std::vector<glm::vec3> frozen = Positions(7, 2.0f, 0.0f);
    // Compared with the first position and not with the resting point, since frozen noise may
    // still hold a constant offset.
    for (const glm::vec3 &position : frozen)
        EXPECT_EQ(position, frozen.front());
}

TEST(CameraRig, VirtualCameraReadsFromContentAndFollowsInsideItsTemplate) {
    World world;
    world.files.Add("Prefabs/Rig.json", R"({"root": {"name": "Rig", "children": [
      {"name": "Leader"},
      {"name": "Vcam", "tag": "MainVirtualCamera", "components": [{"type": "VirtualCamera", "fields": {
         "priority": 12, "follow": "Rig/Leader", "followOffset": [0, 12, -9], "damping": [0, 0, 0],
         "fieldOfView": 45, "noiseAmplitudeGain": 0, "noiseFrequencyGain": 2}}]},
      {"name": "Main", "tag": "MainCamera", "components": [
         {"type": "Camera"}, {"type": "CameraRig", "fields": {"blendTime": 0.5, "blendEase": "Linear"}}]}]}})");
    const Template *rigTemplate = world.resources.Load<Template>("Prefabs/Rig");
    ASSERT_NE(rigTemplate, nullptr);
    // A report with no entries means the fields were read without a problem, so the values checked
    // below come from the JSON.
    ASSERT_TRUE(world.resources.Report().IsEmpty()) << world.resources.Report().ToString();
    SceneObject *copy = world.scenes->Instantiate(*rigTemplate);
    ASSERT_NE(copy, nullptr);
    // Moves only the copy's leader. The expected position is (4, 0, 4) + (0, 12, -9) = (4, 12,
    // -5); following the unmoved leader of the template would give (0, 12, -9). The noise gain of
    // 0 keeps the comparison exact.
    copy->FindChild("Leader")->GetTransform().SetPosition({4, 0, 4});
    world.Frame(0.1f);
    const CameraRig &rig = *copy->FindChild("Main")->GetComponent<CameraRig>();
    EXPECT_FLOAT_EQ(rig.BlendTime(), 0.5f);
    EXPECT_EQ(rig.BlendEase(), Ease::Linear);
    EXPECT_EQ(rig.ActiveVirtualCamera()->Priority(), 12);
    EXPECT_EQ(rig.GetTransform().Position(), glm::vec3(4, 12, -5)) << "the copy follows the copied leader";
    EXPECT_FLOAT_EQ(rig.GetComponent<Camera>()->FieldOfView(), 45.0f);
}

TEST(CameraRig, ShakeMovesTheCameraAndSettlesBackExactly) {
    World world;
    // A fixed seed keeps random draws the same from run to run.
    Random::Seed(3);
    CameraRig &rig = world.MakeMainCamera();
    world.MakeVirtualCamera("Still", {1, 2, 3});
    world.Frame(1.0f / 60);
    rig.AddShake(0.5f, 10.0f, 0.5f);
    float largest = 0.0f;
    // These 30 frames cover the half second of the shake. Each axis may move by up to 0.5, so the
    // longest possible offset is 0.5 * sqrt(3), about 0.87.
    for (int i = 0; i < 30; ++i) {
        world.Frame(1.0f / 60);
        largest = std::max(largest, glm::length(rig.GetTransform().Position() - glm::vec3(1, 2, 3)));
    }
    EXPECT_GT(largest, 0.05f);
    EXPECT_LE(largest, 0.5f * std::sqrt(3.0f));
    // One more frame carries the time past the end of the shake. The position must then match
    // exactly, so no remainder of the offset may stay in the transform.
    world.Frame(1.0f / 60);
    EXPECT_FALSE(rig.IsShaking());
    EXPECT_EQ(rig.GetTransform().Position(), glm::vec3(1, 2, 3));
}

} // namespace
