/*
 * Checks how several hints share one screen: a caption, an upgrade hint, a purchase and a reward
 * effect. Showing a hint turns the screen on, and its end turns the screen off, whether that comes
 * from a clip, a stay time or another screen opening. Most of the risk lies in pending hides, so
 * the tests start a second hint just before the first would end and look again after that moment.
 * Stays wait on scaled time, while fades run on unscaled time.
 */
#include "game/screens/hud/UiHintsViewPresenter.h"

#include "game/screens/hud/HudFixture.h"

#include "game/config/tables/UiSettings.h"
#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/screens/common/UiTemplatePaths.h"
#include "game/screens/hud/UiJoystickTutorialView.h"

#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace screens_test {
namespace {

class HintsTest : public HudFixture, public ::testing::Test {
protected:
    HintsTest() {
        view = PlaceView<game::UiHintsView>(game::ui_templates::HintsView);
        // Placed only to be named in a signal as the other screen; no presenter is started for it.
        other = PlaceView<game::UiJoystickTutorialView>(game::ui_templates::JoystickTutorialView);
        if (view != nullptr)
            hints = &Start<game::UiHintsViewPresenter>(*view, &settings, &scheduler);
    }

    bool ScreenShown() const { return view->GameObject().ActiveSelf(); }
    game::UiHintSimpleNotificationView &Caption() const { return *view->hintSimpleNotificationView; }
    // Asks for the whole hierarchy, so a caption left active under a hidden screen counts as not
    // shown.
    bool CaptionShown() const { return Caption().GameObject().ActiveInHierarchy(); }
    float CaptionAlpha() const { return Caption().CanvasGroup->alpha; }
    float UpgradeClip() const {
        return game::AnimationHelperStatic::GetAnimationDuration(view->hintUpgradeBuildingView->animator.Get(),
                                                                 "UpgradeIndicator");
    }

    game::UiSettings settings; // a stay of 2 s
    game::UiHintsView *view = nullptr;
    game::UiView *other = nullptr;
    game::UiHintsViewPresenter *hints = nullptr;
};

TEST_F(HintsTest, StartsHiddenWithEveryHintOff) {
    ASSERT_NE(hints, nullptr);
    EXPECT_FALSE(ScreenShown());
    EXPECT_FALSE(hints->HasActive());
    EXPECT_FALSE(view->ImageHintBackground->GameObject().ActiveSelf());
    EXPECT_FALSE(view->rewardFx->ActiveSelf());
}

TEST_F(HintsTest, AnotherScreenClosesTheHintOnTheNextFrameAndALaterHideStillWorks) {
    ASSERT_NE(hints, nullptr);
    game::UiHintSimpleNotificationView *caption = hints->ShowSimpleHint("Walk to the tree");
    ASSERT_EQ(caption, view->hintSimpleNotificationView.Get());
    EXPECT_EQ(caption->textCaption->text, "Walk to the tree");
    Frame();
    // The presenter reacts one frame later, so the caption is still there right after the signal.
    bus.Fire(game::SignalShowView{other});
    EXPECT_TRUE(CaptionShown()) << "not in the frame the other screen opened";
    Frame();
    EXPECT_FALSE(CaptionShown());
    EXPECT_FALSE(ScreenShown());

    // The hint is already closed, so this late call finds nothing to hide and must not bring the
    // screen back.
    hints->HideSimpleHint();
    Seconds(0.5f);
    EXPECT_FALSE(ScreenShown());
}

TEST_F(HintsTest, ItsOwnShowClosesNothing) {
    ASSERT_NE(hints, nullptr);
    hints->ShowSimpleHint("Build the wall");
    // The signal names the hints' own view, which must not count as another screen, or a hint
    // would close itself by opening.
    bus.Fire(game::SignalShowView{view});
    Seconds(1.0f);
    EXPECT_TRUE(CaptionShown());
    EXPECT_TRUE(ScreenShown());
    EXPECT_FLOAT_EQ(CaptionAlpha(), 1.0f);
}

TEST_F(HintsTest, ASecondUpgradeHintRestartsAndTheFirstHideNeverFires) {
    ASSERT_NE(hints, nullptr);
    const float clip = UpgradeClip();
    ASSERT_GT(clip, 1.0f);
    hints->ShowUpgradeBuilding("Sawmill");
    // The first hide is due in 0.5 s. Looking 0.8 s after the second hint is past that moment, and
    // the remaining wait ends 0.05 s after the second hint's own clip.
    Seconds(clip - 0.5f);
    hints->ShowUpgradeBuilding("Quarry");
    EXPECT_EQ(view->hintUpgradeBuildingView->textCaption->text, "Quarry");
    Seconds(0.8f);
    EXPECT_TRUE(view->hintUpgradeBuildingView->GameObject().ActiveInHierarchy()) << "the first hide fired";
    Seconds(clip - 0.8f + 0.05f);
    EXPECT_FALSE(view->hintUpgradeBuildingView->GameObject().ActiveSelf());
    EXPECT_FALSE(ScreenShown());
}

TEST_F(HintsTest, APurchaseDuringAnUpgradeHintStaysItsFullClip) {
    ASSERT_NE(hints, nullptr);
    auto *item = view->hintPurchasedShopItemView.Get();
    const float clip = game::AnimationHelperStatic::GetAnimationDuration(item->animator.Get(), item->animationClipName);
    // The first hide would come 0.3 s after the purchase. A clip over 0.5 s puts the check at clip
    // - 0.1 s later than that, so a hide left over from the upgrade hint would be caught.
    ASSERT_GT(clip, 0.5f);
    hints->ShowUpgradeBuilding("Sawmill");
    Seconds(UpgradeClip() - 0.3f);
    int completed = 0;
    hints->ShowPurchaseShopItem(5, nullptr, [&] { ++completed; });
    EXPECT_EQ(item->textItem->text, "+5");
    Seconds(clip - 0.1f);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(item->GameObject().ActiveInHierarchy());
    Seconds(0.15f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(ScreenShown());
}

TEST_F(HintsTest, ACaptionWithTheDefaultStayFadesAtTwoSecondsAndAnswersAfterTheFade) {
    ASSERT_NE(hints, nullptr);
    int completed = 0;
    // A stay of 0 stands for the settings' 2 s. The checks fall at 1.95 s, still opaque, at 2.05
    // s, fading but unanswered, and at about 2.22 s, when the fade is over and the callback has
    // run.
    hints->ShowSimpleHint("Collect wood", 0.0f, [&] { ++completed; });
    Seconds(1.95f);
    EXPECT_FLOAT_EQ(CaptionAlpha(), 1.0f) << "fully shown until 2 s";
    Seconds(0.1f);
    EXPECT_LT(CaptionAlpha(), 1.0f) << "fading from 2 s";
    EXPECT_EQ(completed, 0);
    Seconds(1.0f / 6.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(ScreenShown());
}

TEST_F(HintsTest, TheAutomaticHideWaitsWhileTheTimeScaleIsZero) {
    ASSERT_NE(hints, nullptr);
    int completed = 0;
    hints->ShowSimpleHint("Collect wood", 1.0f, [&] { ++completed; });
    // Stopped right after the show, so the fade-in has to finish without scaled time while the
    // hide waits through 5 s of frames.
    time.SetTimeScale(0.0f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(CaptionAlpha(), 1.0f) << "the fade-in runs on unscaled time";
    Seconds(5.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_FLOAT_EQ(CaptionAlpha(), 1.0f);
    time.SetTimeScale(1.0f);
    // These 0.7 s are less than the 1 s stay, so the stay isn't waited out in full on scaled time
    // after the pause.
    Seconds(0.5f + 0.2f);
    EXPECT_EQ(completed, 1);
}

TEST_F(HintsTest, TheRewardEffectIsACopyThatLivesThreeSeconds) {
    ASSERT_NE(hints, nullptr);
    // The copy is put beside the view, under the same parent, as the last child. Its index is
    // therefore the child count from before the call.
    engine::Transform *parent = view->GetTransform().Parent();
    ASSERT_NE(parent, nullptr);
    const int before = parent->ChildCount();
    hints->ShowRewardFx();
    ASSERT_EQ(parent->ChildCount(), before + 1);
    EXPECT_TRUE(parent->GetChild(before).GameObject().ActiveSelf());
    // The checks at 2.9 s and 3.1 s enclose the end of the copy's life.
    Seconds(2.9f);
    EXPECT_EQ(parent->ChildCount(), before + 1);
    Seconds(0.2f);
    EXPECT_EQ(parent->ChildCount(), before);
}

} // namespace
} // namespace screens_test
