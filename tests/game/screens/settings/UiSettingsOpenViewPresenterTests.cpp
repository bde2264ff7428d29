/*
 * Plays the top bar through the presenter and view that SettingsFixture supplies, then reads the
 * result from the scene: active objects, enabled pictures and the last trigger each animator got.
 * StartScreens runs before each test body, so every test begins from the same started state. Time
 * moves only when a test calls Frame or Seconds, so delays are checked on both sides: still
 * unchanged shortly before the end, changed shortly after. The flight tests run at half time scale
 * and the timer test at zero, which tells game time from real time.
 */
#include "game/screens/settings/UiSettingsOpenViewPresenter.h"

#include "game/screens/settings/SettingsFixture.h"

#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <string>

namespace screens_test {
namespace {

class TopBarPanel : public SettingsFixture, public ::testing::Test {
protected:
    void SetUp() override { StartScreens(); }

    game::UiSettingsNoAds &NoAd() { return *panel->NoAd(); }
    engine::Transform &Prototype() { return *panelView->noAdsButtonPrototype; }
    // Overwrites row 1 of the loaded table, so that row must already exist. ApplyData comes last
    // because both fields have to be in place when the table is applied.
    void SetShopEnabled(bool value) {
        Iap().ConfigIAPTableData[1].Key = "shop_enabled";
        Iap().ConfigIAPTableData[1].Value = value ? "true" : "false";
        Iap().ApplyData();
    }
};

TEST_F(TopBarPanel, StartsWithTheGearAloneAndTheGearOpensTheSettings) {
    EXPECT_TRUE(panelView->buttonSettings->GameObject().ActiveInHierarchy());
    EXPECT_FALSE(panelView->buttonShop->GameObject().ActiveSelf());
    EXPECT_FALSE(panelView->buttonTickets->GameObject().ActiveSelf());
    EXPECT_FALSE(NoAd().GameObject().ActiveSelf());
    Release(*panelView->buttonSettings);
    EXPECT_TRUE(settingsScreen->IsShow());
}

TEST_F(TopBarPanel, PressesPublishOnlyWhileTheirButtonIsInteractable) {
    int noAdPresses = 0, shopPresses = 0;
    // The handlers capture the counters by reference. The counters are declared first, so they
    // outlive both subscriptions.
    auto noAdSubscription = panel->OnButtonNoAdPressed().Subscribe([&] { ++noAdPresses; });
    auto shopSubscription = panel->OnButtonShopPressed().Subscribe([&] { ++shopPresses; });
    panel->ShowNoAdsButton(true);
    panel->ShowShopButton(true);
    EXPECT_EQ(panelView->animatorNoAd->LastTrigger(), "show");
    Release(*NoAd().button);
    Release(*panelView->buttonShop);
    EXPECT_EQ(noAdPresses, 1);
    EXPECT_EQ(shopPresses, 1);

    // The flag is cleared directly on the buttons, which stay visible. The unchanged counts
    // therefore come from the flag and not from a hidden object.
    NoAd().button->interactable = false;
    panelView->buttonShop->interactable = false;
    Release(*NoAd().button);
    Release(*panelView->buttonShop);
    EXPECT_EQ(noAdPresses, 1) << "a press while not interactable publishes nothing";
    EXPECT_EQ(shopPresses, 1);

    panel->ShowNoAdsButton(true);
    Release(*NoAd().button);
    EXPECT_EQ(noAdPresses, 2) << "showing the button makes it interactable again";
}

// One case of the hide test. A hiddenAfter of 0 means the button must be gone in the same call,
// before any frame is ticked.
struct HideRow {
    const char *name;
    const char *clipName;
    float hiddenAfter; // seconds of game time
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HideRow. Failures then print the row's name instead of its bytes.
void PrintTo(const HideRow &row, std::ostream *out) {
    *out << row.name;
}

class NoAdsHide : public TopBarPanel, public ::testing::WithParamInterface<HideRow> {};

TEST_P(NoAdsHide, HidesAfterItsClipOrAtOnceWithoutOne) {
    panelView->hideNoAdsAnimationClipName = GetParam().clipName;
    panel->ShowNoAdsButton(true);
    panel->HideNoAdsButtonWithAnimation();
    EXPECT_EQ(panelView->animatorNoAd->LastTrigger(), "hide");
    // Exact comparison works here because the table holds the literal 0.0f. Returning early also
    // keeps the wait below from getting a negative length.
    if (GetParam().hiddenAfter == 0.0f) {
        EXPECT_FALSE(NoAd().GameObject().ActiveSelf());
        return;
    }
    // For the 0.35 s row this waits 0.25 s, 15 frames, and the button must still be there. The
    // next 0.15 s adds 9 frames and brings the total to 0.4 s, past the clip's end.
    Seconds(GetParam().hiddenAfter - 0.1f);
    EXPECT_TRUE(NoAd().GameObject().ActiveSelf());
    Seconds(0.15f);
    EXPECT_FALSE(NoAd().GameObject().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Clips, NoAdsHide,
                         ::testing::Values(HideRow{"ShippedArriveClip", "Arrive", 0.35f},
                                           HideRow{"NoSuchClip", "Vanish", 0.0f}),
                         [](const auto &info) { return std::string(info.param.name); });

class NoAdsFlyIn : public TopBarPanel, public ::testing::WithParamInterface<bool> {};

// The shop setting is applied before the flight starts, because the landing reads differently with
// the shop on and off.
TEST_P(NoAdsFlyIn, LandsOneSecondOfGameTimeAfterTheNextFrame) {
    const bool isShopEnabled = GetParam();
    SetShopEnabled(isShopEnabled);
    time.SetTimeScale(0.5f); // the flight counts game time
    panel->AnimationNoAdShowFly();
    EXPECT_TRUE(NoAd().GameObject().ActiveSelf());
    // The real button is active from the start but its icon and sale root stay hidden, since the
    // flying copy stands in for it until it lands on the button's position.
    EXPECT_FALSE(NoAd().icon->Enabled());
    EXPECT_FALSE(NoAd().rootSale->ActiveSelf());
    EXPECT_TRUE(panelView->buttonShop->GameObject().ActiveSelf());
    EXPECT_FALSE(panelView->imageButtonShop->Enabled());
    EXPECT_FALSE(Prototype().GameObject().ActiveSelf()) << "the copy waits for the next frame";

    Frame();
    ASSERT_TRUE(Prototype().GameObject().ActiveSelf());
    const glm::vec3 start = panelView->noAdsButtonPrototypeStartPosition->Position();
    // The distance is a bound rather than an equality, as the copy may already have moved a little
    // in the frame that showed it.
    EXPECT_LT(glm::distance(Prototype().Position(), start), 40.0f) << "it starts at the start point";
    Seconds(1.9f); // 0.95 s of game time
    EXPECT_TRUE(Prototype().GameObject().ActiveSelf());
    EXPECT_FALSE(NoAd().icon->Enabled());

    // Another 0.2 s at half scale is 0.1 s of game time, so the flight has now had at least 1.05
    // s.
    Seconds(0.2f);
    EXPECT_FALSE(Prototype().GameObject().ActiveSelf());
    EXPECT_LT(glm::distance(Prototype().Position(), NoAd().GetTransform().Position()), 1.0f);
    EXPECT_TRUE(NoAd().icon->Enabled());
    EXPECT_TRUE(NoAd().rootSale->ActiveSelf());
    EXPECT_EQ(panelView->animatorNoAd->LastTrigger(), "showAccent");
    EXPECT_TRUE(panelView->fxNoAdEnable->ActiveSelf());
    EXPECT_EQ(panelView->imageButtonShop->Enabled(), isShopEnabled) << "the shop picture only with the shop on";
    EXPECT_EQ(panelView->animatorShop->LastTrigger(), isShopEnabled ? "show" : "");

    // At half scale 2.1 s is 1.05 s of game time, just over the effect's length.
    Seconds(2.1f);
    EXPECT_FALSE(panelView->fxNoAdEnable->ActiveSelf()) << "the landing effect lasts 1 s";
}

INSTANTIATE_TEST_SUITE_P(Shop, NoAdsFlyIn, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "ShopEnabled" : "ShopDisabled"; });

TEST_F(TopBarPanel, TheTimerAndSaleMarkShowAtOnceAndHideAfterTheirClipsEvenWhilePaused) {
    // Activated by hand because this test calls the button's own view and not the panel, which
    // leaves the button hidden at the start.
    NoAd().GameObject().SetActive(true);
    NoAd().ShowTimerAndSaleMarkWithAnimation(true);
    EXPECT_TRUE(NoAd().rootTimer->ActiveSelf());
    EXPECT_TRUE(NoAd().rootSaleMark->ActiveSelf());
    EXPECT_EQ(NoAd().animatorTimer->LastTrigger(), "show");

    // With a scale of 0 the frames still advance unscaled time but no game time. A hide that
    // counted game time would never finish, and the last two checks would fail.
    time.SetTimeScale(0.0f);
    NoAd().ShowTimerAndSaleMarkWithAnimation(false);
    EXPECT_EQ(NoAd().animatorSaleMark->LastTrigger(), "hide");
    EXPECT_TRUE(NoAd().rootTimer->ActiveSelf());
    Seconds(0.3f); // the clips last 0.25 s
    EXPECT_FALSE(NoAd().rootTimer->ActiveSelf());
    EXPECT_FALSE(NoAd().rootSaleMark->ActiveSelf());
}

} // namespace
} // namespace screens_test
