/*
 * Covers the loading screens: how their texts are registered for localization, how the fast fade
 * times its callbacks, and how the presenter starts up. Views are placed from their real
 * templates, so the clip names and component links the code relies on are checked too. A recording
 * setter stands in for the localization service and notes which kind of registration each view
 * gets. The fade tests look up the clip's length first and then advance time by it.
 */
#include "game/screens/common/UiLoadingClouds.h"
#include "game/screens/common/UiLoadingFast.h"
#include "game/screens/common/UiLoadingView.h"
#include "game/screens/common/UiLoadingViewPresenter.h"

#include "game/config/currencies/CurrencyFixture.h"
#include "game/screens/support/ScreensFixture.h"

#include "game/screens/common/UiTemplatePaths.h"

#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/core/signals/AppSignals.h"
#include "game/ui_framework/ILocalizationProvider.h"
#include "game/ui_framework/ILocalizationSetter.h"

#include "engine/anim/Animator.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace screens_test {
namespace {

// The prefix tells the two registrations apart, "project" or "level", and the view's name tells
// who asked, so one list checks kind, order and number of calls.
class RecordingSetter final : public game::ILocalizationSetter {
public:
    std::vector<std::string> calls;
    void InitLocalizableProject(game::UiView *view) override { calls.push_back("project " + view->Name()); }
    void InitLocalizable(game::UiView *view) override { calls.push_back("level " + view->Name()); }
    void Remove(game::UiView *) override {}
    void Clear() override {}
};

class LoadingViewsTest : public ScreensFixture, public ::testing::Test {};

TEST_F(LoadingViewsTest, EachViewRegistersItsTextsForTheWholeRun) {
    RecordingSetter setter;
    auto *view = PlaceView<game::UiLoadingView>(game::ui_templates::LoadingView);
    auto *clouds = PlaceView<game::UiLoadingClouds>(game::ui_templates::LoadingClouds);
    auto *fast = PlaceView<game::UiLoadingFast>(game::ui_templates::LoadingFast);
    ASSERT_TRUE(view && clouds && fast);
    view->Construct(setter);
    clouds->Construct(setter);
    fast->Construct(setter);
    EXPECT_EQ(setter.calls, (std::vector<std::string>{"project UiLoadingView(Clone)", "project UiLoadingClouds(Clone)",
                                                      "project UiLoadingFast(Clone)"}));
    EXPECT_NE(view->buttonSupport.Get(), nullptr);
    EXPECT_NE(clouds->loadingIndicator.Get(), nullptr);
    // A length of zero would mean that the animator has no clip with this name, so this ties the
    // name to the template.
    EXPECT_GT(game::AnimationHelperStatic::GetAnimationDuration(clouds->cloudAnimator.Get(), "LoadingCloudsCloudsOn"),
              0.0f);
}

TEST_F(LoadingViewsTest, TheFastFadeTriggersAndAnswersAfterItsClipOnScaledTime) {
    auto *fast = PlaceView<game::UiLoadingFast>(game::ui_templates::LoadingFast);
    ASSERT_NE(fast, nullptr);
    const float clip = game::AnimationHelperStatic::GetAnimationDuration(fast->animator.Get(), "LoadingFast");
    // With a zero length the callback would run at once and the paused-time check below would fail
    // for the wrong reason.
    ASSERT_GT(clip, 0.0f);
    int shown = 0;
    fast->ShowAnimation([&] { ++shown; });
    EXPECT_EQ(fast->animator->LastTrigger(), "loadOn");
    EXPECT_FLOAT_EQ(fast->image->color.a, 0.0f);
    // Paused only after the fade has begun, so the wait already running is what must stand still.
    time.SetTimeScale(0.0f);
    Seconds(1.0f);
    EXPECT_EQ(shown, 0) << "the wait runs on scaled time";
    time.SetTimeScale(1.0f);
    // The extra 0.05 s carries the clock past the end of the clip despite stepping and rounding.
    Seconds(clip + 0.05f);
    EXPECT_EQ(shown, 1);

    int hidden = 0;
    fast->HideAnimation([&] { ++hidden; });
    EXPECT_EQ(fast->animator->LastTrigger(), "loadOff");
    EXPECT_FLOAT_EQ(fast->image->color.a, 1.0f);
    // An empty callback must be accepted, and this second call, made while the first wait is
    // running, must not swallow or repeat the first callback: hidden still ends at exactly 1.
    fast->HideAnimation({});
    Seconds(clip + 0.05f);
    EXPECT_EQ(hidden, 1);
}

TEST_F(LoadingViewsTest, AClipNameNoClipContainsGivesNoWait) {
    auto *fast = PlaceView<game::UiLoadingFast>(game::ui_templates::LoadingFast);
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(game::AnimationHelperStatic::GetAnimationDuration(fast->animator.Get(), "NoSuchClip"), 0.0f);
    // Without a controller there are no clips to search, so the length is zero as for an unknown
    // name. No time is advanced afterwards, so the callback has to run inside ShowAnimation
    // itself.
    fast->animator->SetController(nullptr);
    int shown = 0;
    fast->ShowAnimation([&] { ++shown; });
    EXPECT_EQ(shown, 1) << "the callback runs at once";
}

TEST_F(LoadingViewsTest, ThePresenterStartsUpAndHidesTheView) {
    auto *view = PlaceView<game::UiLoadingView>(game::ui_templates::LoadingView);
    ASSERT_NE(view, nullptr);
    RecordingSetter setter;
    currency_test::FakeLocalization texts;
    engine::SignalBus bus;
    // The signals are declared before the presenter is given the bus and initialized.
    game::DeclareAppSignals(bus);
    game::UiLoadingViewPresenter presenter;
    presenter.Construct(*view, texts, setter, bus);
    presenter.Initialize();
    EXPECT_FALSE(view->IsShow());
    // The view's own Construct is not called here, so the single "level" entry comes from the
    // presenter.
    EXPECT_EQ(setter.calls, (std::vector<std::string>{"level UiLoadingView(Clone)"}));
    // Disposed while the view, setter and bus it was given are still alive.
    presenter.Dispose();
}

} // namespace
} // namespace screens_test
