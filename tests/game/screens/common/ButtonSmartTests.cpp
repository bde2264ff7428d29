/*
 * Runs the buttons that wait for the network or a rewarded ad through their cycle: a press that
 * cannot act starts a one-second countdown, and once the condition clears the button replays the
 * click once. PlaceButton subscribes a screen-like handler that counts acts in screenActs, so a
 * replay shows up as one more act. The tests move time with Seconds in quarter-second frames and
 * change the condition through the fake network's isReachable or by resetting the SDK. The SDK is
 * shared by the whole process, so the fixture resets it around each test.
 */
#include "game/screens/common/ButtonRewardSmart.h"
#include "game/screens/common/ButtonSmart.h"

#include "game/screens/support/ScreensFixture.h"

#include "game/screens/common/UiTemplatePaths.h"

#include "game/config/tables/GameConfig.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "sdk/vexolt/Vexolt.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace screens_test {
namespace {

// Whole quarter seconds, so the one-second ticks land on exact frames.
constexpr float kStep = 0.25f;

// Swaps in a fresh offline SDK with zero init frames and starts it at once. It may also be called
// in the middle of a test, which is how an ad becomes available while a button is already waiting.
void ResetSdk(bool rewardedAvailable) {
    sdk::OfflineSettings settings;
    settings.initFrames = 0;
    settings.rewardedAvailable = rewardedAvailable;
    sdk::Vexolt::Reset(settings).init({"abcdefg"});
}

class SmartButtonFixture : public ScreensFixture, public ::testing::Test {
protected:
    void SetUp() override { ResetSdk(false); }
    // Goes back to default settings, so the ad availability one test chose does not reach the next
    // test in the same process.
    void TearDown() override { sdk::Vexolt::Reset({}); }

    // Returns null when the template holds no T, so callers assert before use. Each placed button
    // adds its own handler on the one screenActs counter; a test with two buttons counts the acts
    // of both.
    template <class T> T *PlaceButton(const std::string &path) {
        T *button = PlaceView<T>(path);
        if (button != nullptr) {
            button->Construct(*services.gameConfig, scheduler, network);
            // The screen's own handler: it acts only when the button can.
            button->Button->OnClick().Subscribe([this, button] {
                if (button->CanActivate())
                    ++screenActs;
            });
        }
        return button;
    }

    // The countdown as shown: none while its text is hidden.
    static std::optional<std::string> Countdown(const game::ButtonSmartBase &button) {
        // An unset text and one hidden by a parent both count as hidden, hence ActiveInHierarchy
        // and not ActiveSelf.
        const engine::Text *text = button.textCountdown.Get();
        if (text == nullptr || !text->GameObject().ActiveInHierarchy())
            return std::nullopt;
        return text->GetText();
    }

    // Reads the loader's own flag, which stays readable while the whole button is switched off.
    // The deactivation test depends on that.
    static bool LoaderShown(const game::ButtonSmartBase &button) { return button.rootLoaderAd->ActiveSelf(); }

    int screenActs = 0;
};

// One row of the walk. The expectations hold after the second has passed, except for the two press
// rows the loop picks out by name, which are read straight after the action.
struct Step {
    const char *name;
    std::function<void(game::ButtonSmart &, FakeNetwork &)> action; // then one second passes
    std::optional<std::string> countdown;
    bool isWaiting;
    // A running total since the test began, not the acts of this step alone.
    int screenActs;
};

class ButtonSmartStates : public SmartButtonFixture {};

TEST_F(ButtonSmartStates, CountsDownWaitsOnAndReplaysOnceWhenTheNetworkComesBack) {
    auto *button = PlaceButton<game::ButtonSmart>(game::ui_templates::ButtonSmart);
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(services.gameConfig->ButtonSmartShowSeconds(), 5);
    auto press = [](game::ButtonSmart &b, FakeNetwork &) { b.Button->Click(); };
    auto nothing = [](game::ButtonSmart &, FakeNetwork &) {};
    // The rows share one button and one network, so their order matters. The offline press shows 5
    // and the ticks bring 4, 3, 2, 1 and then the hidden 0. The press in the middle must read 3 a
    // second later; a restarted count would read 4.
    const std::vector<Step> steps = {
        {"press while online: no wait", press, std::nullopt, false, 1},
        {"offline press starts the wait",
         [](game::ButtonSmart &b, FakeNetwork &n) {
             // The network goes down before the click and stays down until the "online again" row.
             n.isReachable = false;
             b.Button->Click();
         },
         std::string("5"), true, 1},
        {"tick", nothing, std::string("4"), true, 1},
        {"a press while waiting keeps the count", press, std::string("3"), true, 1},
        {"tick", nothing, std::string("2"), true, 1},
        {"tick", nothing, std::string("1"), true, 1},
        {"at 0 the number hides, the loader stays", nothing, std::nullopt, true, 1},
        {"the wait has no end of its own", nothing, std::nullopt, true, 1},
        {"online again: one replayed click", [](game::ButtonSmart &, FakeNetwork &n) { n.isReachable = true; },
         std::string("5"), false, 2},
        {"then idle", nothing, std::string("5"), false, 2},
    };
    for (const Step &step : steps) {
        step.action(*button, network);
        // The std::string makes this compare characters, not pointers. The texts must match the
        // table: a renamed "offline press" row would take the ticking branch and read 4 where it
        // expects 5.
        if (step.name == std::string("press while online: no wait") ||
            step.name == std::string("offline press starts the wait")) {
            // Read the state the press left before any tick.
            EXPECT_EQ(button->HasActiveUpdateCountdown(), step.isWaiting) << step.name;
            EXPECT_EQ(Countdown(*button), step.countdown) << step.name;
            EXPECT_EQ(LoaderShown(*button), step.isWaiting) << step.name;
            EXPECT_EQ(screenActs, step.screenActs) << step.name;
            if (step.isWaiting) {
                EXPECT_FALSE(button->objectsHideIfInactive[0]->ActiveSelf()) << step.name << ": label hidden";
            }
            continue;
        }
        Seconds(1.0f, kStep);
        EXPECT_EQ(button->HasActiveUpdateCountdown(), step.isWaiting) << step.name;
        EXPECT_EQ(LoaderShown(*button), step.isWaiting) << step.name;
        // The number is compared only while the button waits, so the countdown in the last two
        // rows is not checked.
        if (step.isWaiting) {
            EXPECT_EQ(Countdown(*button), step.countdown) << step.name;
        }
        EXPECT_EQ(screenActs, step.screenActs) << step.name;
    }
    EXPECT_TRUE(button->objectsHideIfInactive[0]->ActiveSelf()) << "the label is back";
}

TEST_F(ButtonSmartStates, DeactivatingWhileWaitingStopsTheTicksAndActivatingMakesItIdle) {
    auto *button = PlaceButton<game::ButtonSmart>(game::ui_templates::ButtonSmart);
    ASSERT_NE(button, nullptr);
    network.isReachable = false;
    button->Button->Click();
    Seconds(1.0f, kStep);
    button->GameObject().SetActive(false);
    EXPECT_FALSE(button->HasActiveUpdateCountdown());
    EXPECT_TRUE(LoaderShown(*button)) << "the waiting look stays while it is off";
    network.isReachable = true;
    // A running tick would find the network within one second and replay the click, as in the
    // table above. Two seconds with screenActs still 0 show that the ticks really stopped.
    Seconds(2.0f, kStep);
    EXPECT_EQ(screenActs, 0) << "no tick ran while it was off";
    // Coming back clears the wait and does not resume it, even though the network is reachable by
    // now.
    button->GameObject().SetActive(true);
    EXPECT_FALSE(button->HasActiveUpdateCountdown());
    EXPECT_FALSE(LoaderShown(*button));
    EXPECT_EQ(Countdown(*button), std::nullopt) << "no countdown shows";
}

TEST_F(ButtonSmartStates, TheCountStopsWhileTheGameIsPaused) {
    auto *button = PlaceButton<game::ButtonSmart>(game::ui_templates::ButtonSmart);
    ASSERT_NE(button, nullptr);
    network.isReachable = false;
    button->Button->Click();
    time.SetTimeScale(0.0f);
    // Three counted seconds would bring 5 down to 2. The number has to stay at 5 and then lose
    // just one in the second after the pause.
    Seconds(3.0f, kStep);
    EXPECT_EQ(Countdown(*button), std::string("5"));
    time.SetTimeScale(1.0f);
    Seconds(1.0f, kStep);
    EXPECT_EQ(Countdown(*button), std::string("4"));
}

TEST_F(ButtonSmartStates, EveryPressSetsThePressTriggerOnlyWhenTheAnimatorHasIt) {
    auto *button = PlaceButton<game::ButtonSmart>(game::ui_templates::ButtonSmart);
    ASSERT_NE(button, nullptr);
    engine::Animator *animator = button->animator.Get();
    ASSERT_NE(animator, nullptr);
    button->Button->Click();
    EXPECT_EQ(animator->LastTrigger(), "press");

    auto *bare = PlaceButton<game::ButtonSmart>(game::ui_templates::ButtonSmart);
    ASSERT_NE(bare, nullptr);
    // Takes the trigger away from this second button only. Going offline gives its press another
    // visible result, the wait, so a skipped trigger can be told from a press that did nothing.
    bare->animator->SetController(nullptr);
    network.isReachable = false;
    bare->Button->Click();
    EXPECT_EQ(bare->animator->LastTrigger(), "");
    EXPECT_TRUE(bare->HasActiveUpdateCountdown()) << "the press works as usual";
}

TEST_F(ButtonSmartStates, ARewardButtonWithoutAPlacementLogsItsPathAndStartsNoWait) {
    auto *button = PlaceButton<game::ButtonRewardSmart>(game::ui_templates::ButtonRewardSmart);
    ASSERT_NE(button, nullptr);
    // Must exist before the click, or the message would be logged with nothing capturing it.
    engine::LogCapture log;
    button->Button->Click();
    // The two spaces after "=" belong to the text: one ends the prefix, the other begins the first
    // " : " of the path. The button's own name is not part of it.
    EXPECT_TRUE(
        log.Contains("ButtonRewardSmart error : AdPlacement is not set path in hierarchy =  : SafeArea : CanvasUI"))
        << "the exact text and the parents, nearest first";
    EXPECT_FALSE(button->HasActiveUpdateCountdown());
    EXPECT_TRUE(button->rootIconAd->ActiveSelf());
}

TEST_F(ButtonSmartStates, ARewardButtonWaitsForItsPlacementsAdAndReplaysOnce) {
    auto *button = PlaceButton<game::ButtonRewardSmart>(game::ui_templates::ButtonRewardSmart);
    ASSERT_NE(button, nullptr);
    button->SetAdPlacement("ad_rewarded_reward_screen");
    button->Button->Click();
    EXPECT_TRUE(button->HasActiveUpdateCountdown());
    EXPECT_FALSE(button->rootIconAd->ActiveSelf()) << "the ad badge hides while waiting";
    EXPECT_TRUE(LoaderShown(*button));
    Seconds(2.0f, kStep);
    EXPECT_EQ(screenActs, 0);
    // SetUp left the SDK without an ad, which is why the press had to wait. The next tick must
    // notice the new state without another press.
    ResetSdk(true);
    Seconds(1.0f, kStep);
    EXPECT_EQ(screenActs, 1);
    EXPECT_FALSE(button->HasActiveUpdateCountdown());
    EXPECT_TRUE(button->rootIconAd->ActiveSelf());
    // Another placement is available too, because the offline setting is a single flag that names
    // no placement.
    EXPECT_TRUE(game::ButtonRewardSmart::IsRewardedAvailable("ad_rewarded_upgrades_addgold"));
}

TEST_F(ButtonSmartStates, PathInHierarchyNamesTheParentsFromTheNearest) {
    engine::SceneObject &root = scenes->CreateObject("Root");
    engine::SceneObject &middle = scenes->CreateObject("Middle");
    middle.GetTransform().SetParent(&root.GetTransform());
    engine::SceneObject &leaf = scenes->CreateObject("Leaf");
    leaf.GetTransform().SetParent(&middle.GetTransform());
    // An object's own name is left out of its path, so a root gives an empty string.
    const std::vector<std::pair<engine::SceneObject *, std::string>> rows = {
        {&root, ""}, {&middle, " : Root"}, {&leaf, " : Middle : Root"}};
    for (const auto &[object, path] : rows)
        EXPECT_EQ(game::ButtonRewardSmart::GetPathInHierarchy(object->GetTransform()), path) << object->Name();
}

} // namespace
} // namespace screens_test
