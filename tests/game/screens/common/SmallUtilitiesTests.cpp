/*
 * Drives a helper that shows a group of objects for a limited time, and a component that switches
 * its own object off some time after each switch-on. The tests act on real scene objects, advance
 * the fixture's clock by hand and read the active flags back. Time moves in steps of 0.125 s,
 * which binary floats hold exactly, so checks can sit just before and just after a deadline. The
 * helper's lifetime is left at its default of 2 s except where a test overwrites it.
 */
#include "game/screens/common/ButtonSmart.h"
#include "game/screens/common/DeactivateAfterEnable.h"
#include "game/screens/common/UiHelper.h"

#include "game/screens/support/ScreensFixture.h"

#include "game/screens/common/UiTemplatePaths.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <vector>

namespace screens_test {
namespace {

class UiHelperTest : public ScreensFixture, public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneObject &owner = scenes->CreateObject("Effect");
        helper = &owner.AddComponent<game::UiHelper>();
        // Both children start switched off, so a later "on" can only come from the helper or from
        // the test itself.
        for (const char *name : {"Glow", "Sparks"}) {
            engine::SceneObject &object = scenes->CreateObject(name);
            object.GetTransform().SetParent(&owner.GetTransform());
            object.SetActive(false);
            helper->objects.emplace_back(object);
        }
    }

    // Reads each object's own flag in list order, so the state of a parent does not affect the
    // result.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const auto &object : helper->objects)
            shown.push_back(object->ActiveSelf());
        return shown;
    }

    // Seconds of unscaled time, the clock the helper's switch-off uses.
    void Wait(float seconds) { Seconds(seconds, 0.125f); }

    game::UiHelper *helper = nullptr;
    const std::vector<bool> kOn{true, true};
    const std::vector<bool> kOff{false, false};
};

// Each blocked call is checked from a state it would visibly change: Activate from off, Deactivate
// from on. A restart would end with the objects on anyway, so the missing pending switch-off is
// what shows that it did nothing.
TEST_F(UiHelperTest, ASmartButtonThatCannotActStopsAllFourOperations) {
    engine::SceneObject &owner = helper->GameObject();
    owner.AddComponent<engine::Button>();
    auto &button = owner.AddComponent<game::ButtonSmart>();
    button.Construct(*services.gameConfig, scheduler, network);
    network.isReachable = false;
    helper->feedback = services.resources->Load<engine::Template>(game::ui_templates::StarsView);
    // Counted after the owner and its children exist, so a later difference of one is the feedback
    // object alone.
    const size_t objectsBefore = scenes->ActiveScene()->RootCount();

    helper->Activate();
    EXPECT_EQ(Shown(), kOff);
    helper->objects[0]->SetActive(true);
    helper->objects[1]->SetActive(true);
    helper->Deactivate();
    helper->DeactivateAndActivate();
    EXPECT_EQ(Shown(), kOn);
    EXPECT_FALSE(helper->HasPendingDeactivate());
    helper->PlayFeedback();
    EXPECT_EQ(scenes->ActiveScene()->RootCount(), objectsBefore) << "no feedback was made";

    network.isReachable = true;
    helper->PlayFeedback();
    EXPECT_EQ(scenes->ActiveScene()->RootCount(), objectsBefore + 1) << "it acts once the button can";
    Wait(2.25f);
    EXPECT_EQ(scenes->ActiveScene()->RootCount(), objectsBefore) << "the feedback goes after 2 s";
}

// The two checks fall at 1.875 s and 2.125 s, on either side of the 2 s lifetime.
TEST_F(UiHelperTest, ObjectsSwitchOffAfterTheirLifetimeEvenWhilePaused) {
    time.SetTimeScale(0.0f);
    helper->Activate();
    EXPECT_EQ(Shown(), kOn);
    Wait(1.875f);
    EXPECT_EQ(Shown(), kOn);
    Wait(0.25f);
    EXPECT_EQ(Shown(), kOff) << "unscaled time runs at time scale 0";
}

// The first Activate leaves a switch-off pending. The second must drop it even though it schedules
// none of its own, or the objects would go off during the 5 s wait.
TEST_F(UiHelperTest, ANegativeLifetimeKeepsThemOnAndStillCancelsTheSwitchOff) {
    helper->Activate();
    ASSERT_TRUE(helper->HasPendingDeactivate());
    helper->lifeTime = -1.0f;
    helper->Activate();
    EXPECT_FALSE(helper->HasPendingDeactivate());
    Wait(5.0f);
    EXPECT_EQ(Shown(), kOn);
}

// The restarts come at 1 s and 2 s, so the deadline moves from 2 s to 3 s and then to 4 s. The
// checks are at 3.875 s and 4.125 s; a timer left over from the first restart would already have
// fired at 3 s.
TEST_F(UiHelperTest, RestartingTwiceKeepsThemOnForALifetimeAfterTheSecond) {
    helper->Activate();
    Wait(1.0f);
    helper->DeactivateAndActivate();
    Wait(1.0f);
    helper->DeactivateAndActivate();
    Wait(1.875f);
    EXPECT_EQ(Shown(), kOn) << "2 s after the second restart not yet reached";
    Wait(0.25f);
    EXPECT_EQ(Shown(), kOff);
}

// Deactivate hides the objects at once but does not cancel the timer, so callers can't take hidden
// objects to mean that nothing is pending.
TEST_F(UiHelperTest, DeactivateLeavesThePendingSwitchOff) {
    helper->Activate();
    helper->Deactivate();
    EXPECT_EQ(Shown(), kOff);
    EXPECT_TRUE(helper->HasPendingDeactivate());
}

class DeactivateAfterEnableTest : public ScreensFixture, public ::testing::Test {};

TEST_F(DeactivateAfterEnableTest, EachSwitchOnRestartsTheUnscaledTimer) {
    engine::SceneObject &object = scenes->CreateObject("Badge");
    // Switched off before the component is added, so the lifetime is already set when the first
    // switch-on starts the timer.
    object.SetActive(false);
    object.AddComponent<game::DeactivateAfterEnable>().lifeTime = 1.0f;
    time.SetTimeScale(0.0f);
    object.SetActive(true);
    Seconds(0.5f, 0.125f);
    object.SetActive(false);
    object.SetActive(true);
    // By now 1.375 s have passed since the first switch-on but only 0.875 s since the second, so a
    // timer that was not restarted would have hidden the object.
    Seconds(0.875f, 0.125f);
    EXPECT_TRUE(object.ActiveSelf()) << "the second switch-on restarted the timer";
    Seconds(0.25f, 0.125f);
    EXPECT_FALSE(object.ActiveSelf());

    object.GetComponent<game::DeactivateAfterEnable>()->lifeTime = -1.0f;
    object.SetActive(true);
    Seconds(3.0f, 0.125f);
    EXPECT_TRUE(object.ActiveSelf()) << "a negative lifetime never switches it off";
}

} // namespace
} // namespace screens_test
