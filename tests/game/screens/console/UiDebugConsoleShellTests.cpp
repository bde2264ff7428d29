#include "game/screens/console/ConsoleFixture.h"

#include "game/buildings/zones/IInputProvider.h"
#include "game/config/tables/AdConfig.h"
#include "game/monetisation/IAdController.h"
#include "game/screens/console/UiDebugAdIndicationViewPresenter.h"
#include "game/screens/console/UiDebugConsoleViewPresenter.h"
#include "game/ui_framework/ToggleState.h"

#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using game::UiDebugConsoleViewPresenter;

class ConsoleShellTest : public console_test::ConsoleFixture, public testing::Test {
protected:
    ConsoleShellTest() {
        if (console != nullptr)
            presenter = &Start<UiDebugConsoleViewPresenter>(*console, input, nullptr);
    }

    // A frame of the game whose late tick checks the touches, then the input's own frame end.
    void Step() {
        Frame();
        presenter->LateTick();
        input.NextFrame();
    }

    engine::ScriptedInput input;
    UiDebugConsoleViewPresenter *presenter = nullptr;
};

struct GestureCase {
    const char *name;
    // Touch ids pressed in each frame, in turn; none are lifted.
    std::vector<std::vector<int>> frames;
    bool opens;
};

void PrintTo(const GestureCase &c, std::ostream *os) {
    *os << c.name;
}

class ConsoleGesture : public ConsoleShellTest, public testing::WithParamInterface<GestureCase> {};

TEST_P(ConsoleGesture, OpensOnExactlyThreeTouchesBegunInOneFrame) {
    const GestureCase &c = GetParam();
    ASSERT_NE(presenter, nullptr);
    ASSERT_FALSE(presenter->IsShow()) << "the console starts hidden";
    for (const std::vector<int> &pressed : c.frames) {
        for (int id : pressed)
            input.Press(id, {100.0f * static_cast<float>(id), 300.0f});
        Step();
    }
    EXPECT_EQ(presenter->IsShow(), c.opens);
}

INSTANTIATE_TEST_SUITE_P(Gestures, ConsoleGesture,
                         testing::Values(GestureCase{"ThreeTogether", {{1, 2, 3}}, true},
                                         GestureCase{"ThreeInTurn", {{1}, {2}, {3}}, false},
                                         GestureCase{"FourTogether", {{1, 2, 3, 4}}, false},
                                         GestureCase{"ThreeWhileTwoHeld", {{1, 2}, {3, 4, 5}}, true},
                                         GestureCase{"TwoTogether", {{1, 2}}, false}),
                         [](const testing::TestParamInfo<GestureCase> &info) { return std::string(info.param.name); });

TEST_F(ConsoleShellTest, F12OpensItAndCloseHidesIt) {
    ASSERT_NE(presenter, nullptr);
    input.SetKey(engine::Key::F12, true);
    Step();
    ASSERT_TRUE(presenter->IsShow());

    console->buttonClose.Get()->Click();
    Step(); // still held: a held key opens it only once
    EXPECT_FALSE(presenter->IsShow());
}

TEST_F(ConsoleShellTest, ATabClickShowsItsPanelAloneAndReopeningKeepsIt) {
    ASSERT_NE(presenter, nullptr);
    const auto &tabs = presenter->ToggleStates();
    ASSERT_EQ(tabs.size(), 6u);
    auto shownPanels = [&] {
        std::vector<size_t> shown;
        for (size_t i = 0; i < tabs.size(); ++i) {
            if (tabs[i].Get()->View.Get()->IsShow())
                shown.push_back(i);
        }
        return shown;
    };
    EXPECT_EQ(shownPanels(), std::vector<size_t>{0}) << "the first tab is selected at start";

    tabs[4].Get()->Toggle.Get()->SetIsOn(true);
    EXPECT_EQ(shownPanels(), std::vector<size_t>{4});
    presenter->Show();
    presenter->Hide();
    presenter->Show();
    EXPECT_EQ(shownPanels(), std::vector<size_t>{4});
    EXPECT_TRUE(tabs[4].Get()->Toggle.Get()->IsOn());
}

class TwoAds final : public game::IAdController {
public:
    engine::Subject<std::string> interstitials, rewards;
    engine::Observable<std::string> OnShowInterstitial() const override { return interstitials.AsObservable(); }
    engine::Observable<std::string> OnShowReward() const override { return rewards.AsObservable(); }
    bool ShowInterstitial(const std::string &, std::function<void()>) override { return true; }
    bool IsRewardedAvailable(const std::string &) const override { return false; }
    void ShowRewarded(const std::string &, std::function<void(bool)>, bool) override {}
    const game::AdConfig &AdConfig() const override { return config; }
    bool CanActivateReward(const std::string &) const override { return false; }
    game::AdConfig config;
};

class IdleStick final : public game::IInputProvider {
public:
    std::optional<engine::Tween> countdown;
    float Horizontal() const override { return 0.0f; }
    float Vertical() const override { return 0.0f; }
    glm::vec3 InputVector() const override { return glm::vec3(0.0f); }
    glm::vec3 InputCameraVector() const override { return glm::vec3(0.0f); }
    void ShowInput(bool) override {}
    bool IsMoveBlocked() const override { return false; }
    void SetMoveBlocked(bool) override {}
    std::optional<engine::Tween> EventInactivityTween() const override { return countdown; }
    float ProgressInactivity() const override { return 7.9f; }
};

class AdIndicationTest : public console_test::ConsoleFixture, public testing::Test {
protected:
    AdIndicationTest() {
        view = PlaceView<game::UiDebugAdIndicationView>("Ui/Views/UiDebugAdIndicationView", &canvas->GetTransform());
        if (view != nullptr)
            presenter = &Start<game::UiDebugAdIndicationViewPresenter>(*view, ads, stick, scheduler);
    }
    bool IsFlashing() const { return view->imageAdIndicator.Get()->GameObject().ActiveSelf(); }

    TwoAds ads;
    IdleStick stick;
    game::UiDebugAdIndicationView *view = nullptr;
    game::UiDebugAdIndicationViewPresenter *presenter = nullptr;
};

TEST_F(AdIndicationTest, TheSecondAdWithinTwoSecondsShowsUntilTwoSecondsAfterItEvenAtTimeScaleZero) {
    ASSERT_NE(presenter, nullptr);
    time.SetTimeScale(0.0f);
    EXPECT_FALSE(IsFlashing());

    ads.interstitials.OnNext("ad_interstitial_first");
    Seconds(1.5f);
    ads.rewards.OnNext("ad_rewarded_second");
    Seconds(1.5f);
    EXPECT_TRUE(IsFlashing()) << "3 s after the first ad, 1.5 s after the second";
    EXPECT_EQ(view->textAdEventName.Get()->text, "ad_rewarded_second");
    Seconds(0.6f);
    EXPECT_FALSE(IsFlashing());
    EXPECT_FALSE(view->textAdEventName.Get()->GameObject().ActiveSelf());
    time.SetTimeScale(1.0f);
}

TEST_F(AdIndicationTest, TheInactivityCountdownShowsItsWholeSecondsLeft) {
    ASSERT_NE(presenter, nullptr);
    Frame();
    EXPECT_TRUE(view->imageActivityIndicator.Get()->GameObject().ActiveSelf());
    EXPECT_FALSE(view->textInputInactivity.Get()->GameObject().ActiveSelf());

    stick.countdown = engine::TweenRunner::Main().DelayedCall(60.0f, [] {});
    Frame();
    EXPECT_FALSE(view->imageActivityIndicator.Get()->GameObject().ActiveSelf());
    EXPECT_TRUE(view->imageInActivityIndicator.Get()->GameObject().ActiveSelf());
    EXPECT_EQ(view->textInputInactivity.Get()->text, "7");
    stick.countdown->Kill();
}

} // namespace
