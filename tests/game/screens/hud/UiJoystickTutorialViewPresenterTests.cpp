/*
 * Checks when the joystick overlay shows and what makes it go away. A tutorial level shows it on
 * the prepare-complete signal, and any level can ask for it with a callback. From then on the
 * presenter watches the stick frame by frame; the first input answers the waiting callers in call
 * order, ends the watch and hides the overlay. The stick is a fake that the tests hold or release
 * between frames.
 */
#include "game/screens/hud/UiJoystickTutorialViewPresenter.h"

#include "game/screens/hud/HudFixture.h"

#include "game/buildings/zones/IInputProvider.h"
#include "game/core/scenes/LevelSceneConfig.h"
#include "game/screens/common/UiTemplatePaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace screens_test {
namespace {

// The leader's input with a stick a test holds to the right or lets go.
class HeldStick final : public game::IInputProvider {
public:
    bool right = false;
    // The camera vector is built on this value too, so the one flag decides all input the
    // presenter can read.
    float Horizontal() const override { return right ? 1.0f : 0.0f; }
    float Vertical() const override { return 0.0f; }
    glm::vec3 InputVector() const override { return {Horizontal(), 0.0f, Vertical()}; }
    glm::vec3 InputCameraVector() const override { return InputVector(); }
    void ShowInput(bool) override {}
    bool IsMoveBlocked() const override { return false; }
    void SetMoveBlocked(bool) override {}
    std::optional<engine::Tween> EventInactivityTween() const override { return std::nullopt; }
    float ProgressInactivity() const override { return 0.0f; }
};

class JoystickOverlayTest : public HudFixture, public ::testing::Test {
protected:
    JoystickOverlayTest() { view = PlaceView<game::UiJoystickTutorialView>(game::ui_templates::JoystickTutorialView); }

    // The presenter gets the stick by address, so a later Hold reaches it. The scene data points
    // at the fixture's config, which outlives the local struct, and the tutorial flag is set
    // before the data is handed over.
    game::UiJoystickTutorialViewPresenter &Make(bool isTutorial) {
        config.isTutorialScene = isTutorial;
        game::SceneLoadedDto data;
        data.LevelSceneConfig = &config;
        presenter = &Start<game::UiJoystickTutorialViewPresenter>(*view, &stick, scheduler);
        // The data load hands the scene out after every presenter started.
        presenter->SetSceneData(data);
        return *presenter;
    }

    void Hold(bool held) { stick.right = held; }

    bool Shown() const { return view->GameObject().ActiveInHierarchy(); }

    game::UiJoystickTutorialView *view = nullptr;
    HeldStick stick;
    game::LevelSceneConfig config;
    game::UiJoystickTutorialViewPresenter *presenter = nullptr;
};

TEST_F(JoystickOverlayTest, ATutorialLevelShowsItAtPrepareCompleteAndTheFirstInputHidesIt) {
    ASSERT_NE(view, nullptr);
    Make(true);
    EXPECT_FALSE(Shown()) << "hidden from the start";
    bus.Fire(game::SignalLevelPrepareComplete{});
    EXPECT_TRUE(Shown());
    // A second without input shows that the overlay has no timeout of its own.
    Seconds(1.0f);
    EXPECT_TRUE(Shown()) << "waits while the stick rests";
    Hold(true);
    // Half a second leaves room for the hiding to finish, not just for the input to be noticed.
    Seconds(0.5f);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(presenter->IsWaiting());
}

TEST_F(JoystickOverlayTest, AnotherLevelNeverShowsItByItself) {
    ASSERT_NE(view, nullptr);
    Make(false);
    bus.Fire(game::SignalLevelPrepareComplete{});
    Seconds(0.5f);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(presenter->IsWaiting());
}

TEST_F(JoystickOverlayTest, AHeldStickHidesItOnTheNextFrameAndAnswers) {
    ASSERT_NE(view, nullptr);
    Make(false);
    // Held before the request, so the stick's state counts and no fresh press is needed.
    Hold(true);
    int answered = 0;
    presenter->ActivateScreenHelp([&] { ++answered; });
    EXPECT_TRUE(Shown());
    EXPECT_EQ(answered, 0) << "not in the asking frame";
    Frame();
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(presenter->IsWaiting()) << "no watcher outlives the overlay";
    // The stick stays held while the overlay goes, and the count must still be 1: a held stick
    // doesn't answer again.
    Seconds(0.5f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(answered, 1);
}

TEST_F(JoystickOverlayTest, AnEmptyCallbackOnlyHidesIt) {
    ASSERT_NE(view, nullptr);
    Make(false);
    // There is nobody to answer, so the input must hide the overlay without calling the empty
    // callback.
    presenter->ActivateScreenHelp({});
    Hold(true);
    Seconds(0.5f);
    EXPECT_FALSE(Shown());
}

TEST_F(JoystickOverlayTest, CallersWaitingTogetherAreAnsweredOnceInCallOrder) {
    ASSERT_NE(view, nullptr);
    Make(false);
    std::vector<std::string> answers;
    presenter->ActivateScreenHelp([&] { answers.push_back("first"); });
    Seconds(0.2f);
    // A second request joins the one already waiting instead of replacing it, so one input answers
    // both.
    presenter->ActivateScreenHelp([&] { answers.push_back("second"); });
    Seconds(0.2f);
    EXPECT_TRUE(answers.empty());
    Hold(true);
    Seconds(1.0f);
    EXPECT_EQ(answers, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(Shown());

    // A new request after the answer waits for a new input of its own.
    Hold(false);
    presenter->ActivateScreenHelp([&] { answers.push_back("third"); });
    Seconds(0.5f);
    EXPECT_TRUE(Shown());
    Hold(true);
    Seconds(0.5f);
    EXPECT_EQ(answers.back(), "third");
    // Three answers in total show that the first two callbacks were dropped once called.
    EXPECT_EQ(answers.size(), 3u);
}

} // namespace
} // namespace screens_test
