/*
 * Plays the fly effects on the shipped templates and checks when items appear, land and return to
 * their pool. A burst takes its items at once but invisible, then shows them 0.14 s apart; once
 * flown, they go back and are used again by later effects. The helpers therefore tell items in use
 * from items that can be seen, and both build on one list that leaves out the template item. The
 * presenter is started only when both views were placed, so the tests assert it before anything
 * else.
 */
#include "game/screens/hud/UiFxView.h"
#include "game/screens/hud/UiFxViewPresenter.h"
#include "game/screens/hud/UiPlayerResourcesView.h"

#include "game/screens/hud/HudFixture.h"

#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/screens/common/UiTemplatePaths.h"

#include "engine/anim/Animator.h"
#include "engine/kernel/Log.h"
#include "engine/scene/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace screens_test {
namespace {

class FlyEffectsTest : public HudFixture, public ::testing::Test {
protected:
    FlyEffectsTest() {
        // The seed keeps random parts of the flights the same on each run.
        engine::Random::Seed(36);
        topBar = PlaceView<game::UiPlayerResourcesView>(game::ui_templates::PlayerResourcesView);
        fx = PlaceView<game::UiFxView>(game::ui_templates::FxView);
        // The effects start from this bare rectangle, 300 units below its anchor on the canvas.
        engine::SceneObject &sourceObject = scenes->CreateObject("Source");
        sourceObject.GetTransform().SetParent(&canvas->GetTransform(), false);
        source = &sourceObject.AddComponent<engine::RectTransform>();
        source->SetAnchoredPosition({0.0f, -300.0f});
        if (topBar != nullptr && fx != nullptr) {
            presenter = &Start<game::UiFxViewPresenter>(*fx, topBar);
            // Taken from the clip itself, so the timed checks follow the template when the clip's
            // length changes.
            arrive =
                game::AnimationHelperStatic::GetAnimationDuration(fx->FxItemView->animator.Get(), "UiFxItemArrive");
        }
    }

    // Inactive items are included, since those are the ones resting in the pool. The template sits
    // in the same tree and must be skipped, or each count would be one too high.
    std::vector<game::UiFxItemView *> Items() const {
        std::vector<game::UiFxItemView *> items;
        for (auto *item : fx->GameObject().GetComponentsInChildren<game::UiFxItemView>(true))
            if (item != fx->FxItemView.Get())
                items.push_back(item);
        return items;
    }
    // An item waiting for its turn is active but fully transparent, so being active is not enough
    // to count as visible.
    int Visible() const {
        int count = 0;
        for (auto *item : Items())
            count += item->GameObject().ActiveSelf() && item->ImageIcon->color.a > 0.0f ? 1 : 0;
        return count;
    }
    int InUse() const {
        int count = 0;
        for (auto *item : Items())
            count += item->GameObject().ActiveSelf() ? 1 : 0;
        return count;
    }

    game::UiPlayerResourcesView *topBar = nullptr;
    game::UiFxView *fx = nullptr;
    engine::RectTransform *source = nullptr;
    game::UiFxViewPresenter *presenter = nullptr;
    float arrive = 0.0f;
};

TEST_F(FlyEffectsTest, ABurstOfThreeShowsOneAfterAnotherAndCompletesBeforeAnyLands) {
    ASSERT_NE(presenter, nullptr);
    ASSERT_GT(arrive, 0.0f);
    int completed = 0;
    const glm::vec3 target = topBar->CollectPoint->Position();
    // The callback uses locals of this test by reference and runs inside a later Seconds call, so
    // they have to outlive the burst. It also checks that at completion no item is within 1 unit
    // of the target.
    engine::Sequence burst =
        presenter->ShowCollectAdvanceAnimation(3, nullptr, source->GetTransform(), *topBar->CollectPoint, [&] {
            ++completed;
            for (auto *item : Items())
                EXPECT_GT(glm::distance(item->Body->GetTransform().Position(), target), 1.0f) << "one has landed";
        });
    EXPECT_TRUE(burst.IsActive());
    EXPECT_EQ(InUse(), 3) << "taken at once";
    EXPECT_EQ(Visible(), 0);
    Frame();
    EXPECT_EQ(Visible(), 1) << "the first at 0 s";
    // With the frame before it, this brings the clock to 0.14 s, where the second item is not yet
    // seen. Two more frames take it clear of the edge, and the third item is checked the same way
    // around 0.28 s.
    Seconds(0.14f - kFrame);
    EXPECT_EQ(Visible(), 1);
    Seconds(2 * kFrame);
    EXPECT_EQ(Visible(), 2) << "the second at 0.14 s";
    Seconds(0.14f - 2 * kFrame);
    EXPECT_EQ(Visible(), 2);
    Seconds(2 * kFrame);
    EXPECT_EQ(Visible(), 3) << "the third at 0.28 s";
    // The clock stood two frames past 0.28 s, so this stops two frames short of 0.28 s plus the
    // clip. The next four frames end two frames after it.
    Seconds(arrive - 4 * kFrame);
    EXPECT_EQ(completed, 0);
    Seconds(4 * kFrame);
    EXPECT_EQ(completed, 1) << "at 0.28 s plus the arrive clip";
    Seconds(1.0f);
    EXPECT_EQ(InUse(), 0) << "every item back in the pool after its flight";
}

TEST_F(FlyEffectsTest, ABurstTakesAtMostTenItemsAndNoneForZero) {
    ASSERT_NE(presenter, nullptr);
    presenter->ShowCollectAdvanceAnimation(50, nullptr, source->GetTransform());
    EXPECT_EQ(InUse(), 10);
    int completed = 0;
    // Two seconds let the first burst land, so the count of 0 below belongs to the empty burst
    // alone.
    Seconds(2.0f);
    // A burst of nothing takes no item but still answers, by the next frame, so a caller waiting
    // for it isn't left hanging.
    presenter->ShowCollectAdvanceAnimation(0, nullptr, source->GetTransform(), *topBar->CollectPoint,
                                           [&] { ++completed; });
    EXPECT_EQ(InUse(), 0);
    Frame();
    EXPECT_EQ(completed, 1);
}

TEST_F(FlyEffectsTest, TwoBurstsGrowThePoolToTwentyAndKeepThem) {
    ASSERT_NE(presenter, nullptr);
    presenter->ShowCollectAdvanceAnimation(10, nullptr, source->GetTransform());
    EXPECT_EQ(Items().size(), 10u);
    // The first ten are still in flight, so the pool has to make ten more. They are kept
    // afterwards: 20 items exist with none in use.
    presenter->ShowCollectAdvanceAnimation(10, nullptr, source->GetTransform());
    EXPECT_EQ(InUse(), 20);
    Seconds(3.0f);
    EXPECT_EQ(InUse(), 0);
    EXPECT_EQ(Items().size(), 20u);
}

TEST_F(FlyEffectsTest, AGlideOnAnItemWithoutTextAnimatesOnlyTheIcon) {
    ASSERT_NE(presenter, nullptr);
    fx->FxItemView->TextAmount = nullptr; // copies made from now on carry no text
    int completed = 0;
    fx->CollectSimpleAnimation(7, nullptr, source->GetTransform().Position(), *topBar->CollectPoint,
                               [&] { ++completed; });
    ASSERT_EQ(InUse(), 1);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Items()[0]->ImageIcon->color.a, 1.0f);
    Seconds(2.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(InUse(), 0);
}

TEST_F(FlyEffectsTest, AThrowThenAGlideOnOneItemTurnsTheRedTextWhite) {
    ASSERT_NE(presenter, nullptr);
    presenter->ShowSpendingAnimation(5, nullptr, source->GetTransform().Position());
    game::UiFxItemView *item = Items()[0];
    EXPECT_EQ(item->TextAmount->text, "-5");
    EXPECT_FLOAT_EQ(item->TextAmount->color.g, 0.0f);
    Seconds(1.2f);
    ASSERT_EQ(InUse(), 0);
    // The pool hands out the item just returned, so the text's colour and sign left by the throw
    // must be set anew: "-5" in red becomes "+5", turning white.
    presenter->ShowCollectSimpleAnimation(5, nullptr, source->GetTransform().Position());
    ASSERT_TRUE(item->GameObject().ActiveSelf()) << "the same pooled item";
    EXPECT_EQ(item->TextAmount->text, "+5");
    EXPECT_FLOAT_EQ(item->TextAmount->color.g, 0.0f) << "starts red";
    Seconds(1.6f);
    EXPECT_FLOAT_EQ(item->TextAmount->color.r, 1.0f);
    EXPECT_FLOAT_EQ(item->TextAmount->color.g, 1.0f) << "white during the glide";
}

TEST_F(FlyEffectsTest, TheTestHooksLogTheirCompletion) {
    ASSERT_NE(presenter, nullptr);
    // The capture has to exist before the effect runs, or the message would be missed.
    engine::LogCapture log;
    fx->TestCollectAdvanceAnimation();
    Seconds(2.0f);
    EXPECT_TRUE(log.Contains("CollectAnimation complete"));
}

} // namespace
} // namespace screens_test
