/*
 * Drives a popup's fade in and fade out and checks its opacity, the punch on its body, the
 * completion callback and the journal of show and hide events. ShowAnimation and HideAnimation
 * share the view's single Tween, so starting one ends the other. A presenter, when given, carries
 * the show or hide and its signals; without one the view does it alone. Ticks sit around the
 * lengths of the two fades, 0.5 s in and 1/6 s out.
 */
#include "UiFrameworkFixture.h"

namespace ui_framework_test {
namespace {

class FadeTest : public UiFrameworkFixture {
protected:
    TestFadePresenter presenter;
    TestFadeView *view = nullptr;
    RectTransform *body = nullptr;
    CanvasGroup *group = nullptr;

    // Body and CanvasGroup are assigned before injection and before the journal starts watching,
    // so the tests begin with a complete view.
    void SetUp() override {
        UiFrameworkFixture::SetUp();
        view = &MakeView<TestFadeView>("Popup");
        body = &MakeRect(view->GameObject(), "Body");
        group = &view->GameObject().AddComponent<CanvasGroup>();
        view->Body = body;
        view->CanvasGroup = group;
        Inject(presenter, *view);
        Watch(*view, presenter);
    }
};

TEST_F(FadeTest, FadeInIgnoresTheTimeScaleAndEndsAfterHalfASecond) {
    // At a time scale of zero, scaled time stands still, so the fade can finish only by running on
    // unscaled time.
    time.SetTimeScale(0.0f);
    view->GameObject().SetActive(false);
    int completions = 0;

    view->ShowAnimation(&presenter, [&] { ++completions; });
    EXPECT_EQ(group->alpha, 0.0f);
    Tick(0.4375);
    EXPECT_EQ(completions, 0);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    EXPECT_NE(body->GetTransform().LocalScale(), glm::vec3(1.0f)) << "the body is being punched";

    Tick(0.0625);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(body->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(view->Tween.IsActive());
}

// The ticks end at 0.125 and 0.1875 s, on either side of 1/6 s. The callback comes before the
// hide, so it still runs while the view is shown.
TEST_F(FadeTest, FadeOutRunsTheCallbackThenHidesThroughThePresenter) {
    time.SetTimeScale(0.0f);
    view->HideAnimation(&presenter, [&] { journal.push_back("complete"); });
    Tick(0.125);
    EXPECT_TRUE(journal.empty()) << "1/6 s has not passed";
    Tick(0.0625);
    EXPECT_EQ(journal, (Journal{"complete", "view OnHide Popup", "presenter OnHide", "SignalHideView Popup",
                                "SignalPlayFeedback none"}));
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(view->IsShow());
}

TEST_F(FadeTest, ShowDuringAFadeOutKillsItAndStartsFromZero) {
    bool isHideComplete = false;
    bool isShowComplete = false;
    view->HideAnimation(&presenter, [&] { isHideComplete = true; });
    Tick(0.0625);
    ASSERT_GT(group->alpha, 0.0f);
    ASSERT_LT(group->alpha, 1.0f);

    view->ShowAnimation(&presenter, [&] { isShowComplete = true; });
    EXPECT_EQ(group->alpha, 0.0f) << "the fade in restarts from 0";
    // One second is longer than both fades together, so a fade out that had survived would have
    // hidden the view by now.
    Tick(1.0);

    EXPECT_FALSE(isHideComplete) << "the killed fade's callback never runs";
    EXPECT_TRUE(isShowComplete);
    EXPECT_TRUE(view->IsShow()) << "the killed fade's hide never runs";
    EXPECT_EQ(journal, Journal{}) << "the view was active: no show, and no hide";
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

// The fade is tied to the body's lifetime: losing the body stops the tween for good and skips the
// callback. A null presenter is accepted.
TEST_F(FadeTest, DestroyingTheBodyKillsTheFadeInWithoutComplete) {
    bool isComplete = false;
    view->ShowAnimation(nullptr, [&] { isComplete = true; });
    Tick(0.125);
    scenes->DestroyImmediate(body->GameObject());
    Tick(1.0);
    EXPECT_FALSE(isComplete);
    EXPECT_FALSE(view->Tween.IsActive());
}

// The caller still gets its callback, so code waiting on it is not stuck, but no hide event is
// journalled.
TEST_F(FadeTest, FadeOutOfAnInactiveViewRunsTheCallbackAndHidesNothing) {
    view->GameObject().SetActive(false);
    bool isComplete = false;
    view->HideAnimation(&presenter, [&] { isComplete = true; });
    Tick(0.25);
    EXPECT_TRUE(isComplete);
    EXPECT_EQ(journal, Journal{});
}

// IsShow looks at the view's own flag and is true here, yet the show events still run because the
// view is not active in the hierarchy. A view that is really active gets no show events.
TEST_F(FadeTest, AViewOnUnderAnInactiveParentIsShownThroughItsPresenter) {
    canvas->GameObject().SetActive(false);
    ASSERT_TRUE(view->IsShow());

    view->ShowAnimation(&presenter, nullptr);
    EXPECT_EQ(journal,
              (Journal{"view OnShow Popup", "presenter OnShow", "SignalShowView Popup", "SignalPlayFeedback none"}));
}

TEST_F(FadeTest, WithoutAPresenterTheViewShowsAndHidesItself) {
    view->GameObject().SetActive(false);
    view->ShowAnimationInEditor();
    EXPECT_EQ(journal, Journal{"view OnShow Popup"});
    // Lets the fade in finish first, so the hide does not interrupt it.
    Tick(0.5);
    view->HideAnimationInEditor();
    Tick(0.25);
    EXPECT_EQ(journal, (Journal{"view OnShow Popup", "view OnHide Popup"}));
}

// With nothing to fade, the show and the callback happen inside the call itself, which is why no
// tick is needed. The body is still set, so one missing part is enough for the log entry.
TEST_F(FadeTest, AViewWithoutACanvasGroupIsLoggedAndStillShownAndCompleted) {
    LogCapture log;
    view->CanvasGroup.Reset();
    view->GameObject().SetActive(false);
    bool isComplete = false;
    view->ShowAnimation(nullptr, [&] { isComplete = true; });
    EXPECT_TRUE(isComplete);
    EXPECT_TRUE(view->IsShow());
    EXPECT_TRUE(log.Contains("[UiViewCanvasGroup] Popup: no Body or CanvasGroup"));
}

} // namespace
} // namespace ui_framework_test
