// The ballista promo button on its shipped template, driven through its
// operations on the fixture's clock: the hide-show cycle with its draining
// bar and offer analytics, the views that push it out and the skip group,
// the attack that holds it, the enable switch and the free shot.

#include "game/screens/unregistered/PanelsFixture.h"

#include "game/battle/ballista/IBallistaAddedReactiveSystem.h"
#include "game/characters/CharacterView.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/RemoteGameConfigSource.h"
#include "game/screens/battle/UiBallistaButtonFancyViewPresenter.h"
#include "game/screens/battle/UiBattleActivateView.h"
#include "game/screens/battle/UiBattleResultViews.h"
#include "game/screens/hud/UiHintsView.h"
#include "game/screens/offers/UiSchemeBallistaFancySkipped.h"

#include "engine/di/Scope.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <string>

namespace unregistered_test {
namespace {

// Stands in for the ballista system and counts the shots asked for. It reports no attack of its
// own and its streams carry nothing, so the tests tell the presenter about attacks by calling its
// methods directly.
class ShotCounter final : public game::IBallistaAddedReactiveSystem {
public:
    int shots = 0;
    bool IsInAttackProcess() const override { return false; }
    engine::Observable<engine::Unit> OnAttackStart() const override { return {}; }
    engine::Observable<game::GameEntity *> OnBallistaActivateOnMap() const override { return {}; }
    engine::Observable<engine::Unit> OnAttackComplete() const override { return {}; }
    // Every ballista counts as ready, with -1 ticks left, so a shot is never held back by a
    // cooldown here.
    bool CheckCooldown(game::GameEntity &, int64_t &leftTicks) const override {
        leftTicks = -1;
        return true;
    }
    void ActivateAnyBallista() override { ++shots; }
    void CheckShowSendCustomCtr(game::GameEntity &) override {}
};

// Member order matters here: the clock is declared before the container that takes it, and the
// container before the skip group that refers to it. Destruction runs the other way round.
class PromoButton : public PanelsFixture {
protected:
    // The order counts: views are placed and bound, then the container is built, then the skip
    // group over it is initialised, and the presenter that receives the group starts last. The
    // defeat popup is deliberately left out of the container, which makes it the view from outside
    // the group.
    PromoButton() {
        JournalOffers();
        leader = &MakeLeader();
        leader->SetCanBeAttacked(true);
        view = PlaceView<game::UiBallistaButtonFancyView>("Ui/Views/UiBallistaButtonFancyView");
        other = PlaceView<game::UiBattleResultLose>("Ui/Views/UiBattleResultLose");
        skippedView = PlaceView<game::UiBattleActivateView>("Ui/Views/UiBattleActivateView");
        container.Bind<game::UiBallistaButtonFancyView>().FromInstance(view);
        container.Bind<game::UiBattleActivateView>().FromInstance(skippedView);
        container.Bind<game::UiHintsView>().FromInstance(PlaceView<game::UiHintsView>("Ui/Views/UiHintsView"));
        container.Build();
        skipped.Initialize();
        promo =
            &Start<game::UiBallistaButtonFancyViewPresenter>(*view, Config(), ads, shots, characters, wallet, skipped);
    }

    float Bar() const { return view->sliderLeftTime->Value(); }
    // Counts whole journal lines equal to kOffer, so offers for another place are not included.
    int Offers() const { return static_cast<int>(std::count(journal.begin(), journal.end(), kOffer)); }

    static constexpr const char *kOffer = "rewarded_offer ad_rewarded_ballista_promo_button";
    engine::Time scopeTime;
    engine::Scope container{"Level", scopeTime};
    game::UiSchemeBallistaFancySkipped skipped{container};
    ShotCounter shots;
    game::CharacterView *leader = nullptr;
    game::UiBallistaButtonFancyView *view = nullptr;
    game::UiBattleResultLose *other = nullptr;
    game::UiBattleActivateView *skippedView = nullptr; // of the skip group
    game::UiBallistaButtonFancyViewPresenter *promo = nullptr;
};

// The checks bracket a ten-second delay and a five-second shown phase. Counted from the
// activation, the button is out at 9.9 s, in at 10.1 s, out again at 15.1 s, still out at 24.8 s
// and back at 25.2 s.
TEST_F(PromoButton, HidesForTheDelayShowsForTheDurationWithADrainingBarAndLoops) {
    EXPECT_FALSE(view->GameObject().ActiveSelf()) << "hidden at start-up";
    // Twice the delay passes first, which shows that the cycle waits for the activation and does
    // not start with the presenter.
    Seconds(20.0f);
    EXPECT_FALSE(promo->IsShow()) << "nothing runs before a ballista is on the map";

    promo->BallistaActivateOnMap(nullptr);
    Seconds(9.9f);
    EXPECT_FALSE(promo->IsShow());
    EXPECT_EQ(Offers(), 0);
    Seconds(0.2f);
    ASSERT_TRUE(promo->IsShow());
    EXPECT_TRUE(view->GameObject().ActiveSelf());
    EXPECT_EQ(Offers(), 1);
    Seconds(2.5f);
    // The phase began at about 10 s and the clock is at 12.6 s, so the bar is near 1 - 2.6 / 5 =
    // 0.48, inside the tolerance around 0.5.
    EXPECT_NEAR(Bar(), 0.5f, 0.03f) << "1 - progress";
    Seconds(2.5f);
    EXPECT_FALSE(promo->IsShow()) << "slides out after the duration";
    Seconds(9.7f);
    EXPECT_FALSE(promo->IsShow());
    Seconds(0.4f);
    EXPECT_TRUE(promo->IsShow()) << "the cycle loops";
    EXPECT_EQ(Offers(), 2) << "each shown phase offers again";
}

// Tickets suppress the analytics line but not the button itself, which still appears after its
// delay.
TEST_F(PromoButton, APlayerWithTicketsIsNotCountedAsOffered) {
    wallet.tickets = 1;
    promo->BallistaActivateOnMap(nullptr);
    Seconds(10.1f);
    EXPECT_TRUE(promo->IsShow());
    EXPECT_EQ(Offers(), 0);
}

// Views that open after the activation are kept in a list, and the button stays away while the
// list holds one from outside the skip group.
TEST_F(PromoButton, AViewOfTheSkipGroupNeverHidesItAnotherDoesUntilItCloses) {
    promo->ShowOtherView(other);
    EXPECT_FALSE(promo->IsShow()) << "views before the activation are not listed";
    promo->BallistaActivateOnMap(nullptr);
    Seconds(10.1f);
    ASSERT_TRUE(promo->IsShow()) << "the view opened before the activation does not count";

    promo->ShowOtherView(skippedView);
    EXPECT_TRUE(promo->IsShow()) << "in the skip group";
    promo->ShowOtherView(other);
    EXPECT_FALSE(promo->IsShow());
    // The second report of the same view must not add a second entry, or the single HideOtherView
    // below would leave one behind and the button would stay hidden.
    promo->ShowOtherView(other); // listed once
    // Closing a view of the skip group must not bring the button back while the other view is
    // still open.
    promo->HideOtherView(skippedView);
    EXPECT_FALSE(promo->IsShow());
    promo->HideOtherView(other);
    EXPECT_TRUE(promo->IsShow());
}

// The phase and the visibility are separate: at 10.1 s the phase has begun and sent its offer
// although the open view keeps the button out. Closing that view reveals the button within the
// same phase, without a new delay.
TEST_F(PromoButton, AViewOpenWhenTheShownPhaseStartsKeepsItOut) {
    promo->BallistaActivateOnMap(nullptr);
    Seconds(5.0f);
    promo->ShowOtherView(other);
    Seconds(5.1f);
    EXPECT_FALSE(promo->IsShow());
    EXPECT_EQ(Offers(), 1) << "the phase starts all the same";
    promo->HideOtherView(other);
    EXPECT_TRUE(promo->IsShow());
}

// The attack comes 2.5 s into the five-second phase, so 2.5 s are left. After it ends the button
// is still in at 2.3 s and gone at 2.6 s.
TEST_F(PromoButton, AnAttackHidesItAndFreezesTheBarAndItsEndShowsTheTimeLeft) {
    promo->BallistaActivateOnMap(nullptr);
    Seconds(12.5f);
    ASSERT_TRUE(promo->IsShow());
    promo->BallistaAttackStart(nullptr);
    EXPECT_FALSE(promo->IsShow());
    // The leader cannot be attacked while the ballista fires, and the end of the attack gives that
    // back.
    EXPECT_FALSE(leader->CanBeAttacked());
    const float frozen = Bar();
    // Eight seconds are more than the rest of the phase, so a timer that kept running would have
    // emptied the bar and ended the phase.
    Seconds(8.0f);
    EXPECT_FLOAT_EQ(Bar(), frozen);

    promo->BallistaAttackComplete(nullptr);
    EXPECT_TRUE(leader->CanBeAttacked());
    EXPECT_TRUE(promo->IsShow());
    Seconds(2.3f);
    EXPECT_TRUE(promo->IsShow()) << "the time left is what the attack held";
    Seconds(0.3f);
    EXPECT_FALSE(promo->IsShow());
}

// Five of the ten seconds have passed when the attack starts. The ten seconds of the attack do not
// count, so the button is still out 4.9 s after its end and in at 5.1 s.
TEST_F(PromoButton, AnAttackDuringTheDelayHoldsTheDelay) {
    promo->BallistaActivateOnMap(nullptr);
    Seconds(5.0f);
    promo->BallistaAttackStart(nullptr);
    Seconds(10.0f);
    EXPECT_FALSE(promo->IsShow());
    promo->BallistaAttackComplete(nullptr);
    EXPECT_FALSE(promo->IsShow()) << "no slide in without a shown phase";
    Seconds(4.9f);
    EXPECT_FALSE(promo->IsShow());
    Seconds(0.2f);
    EXPECT_TRUE(promo->IsShow());
}

// The button is pressed without activating the cycle, since the free shot does not depend on the
// shown phase. The shot waits for the ad callback and follows only when that reports true.
TEST_F(PromoButton, AGoodAdOnTheFreeButtonFiresAReadyBallista) {
    promo->ButtonFree();
    ASSERT_EQ(ads.rewarded, (std::vector<std::string>{"ad_rewarded_ballista_promo_button"}));
    EXPECT_FALSE(ads.skipDelays.front());
    ads.pending(false);
    EXPECT_EQ(shots.shots, 0);
    promo->ButtonFree();
    ads.pending(true);
    EXPECT_EQ(shots.shots, 1);

    ads.available = false;
    promo->ButtonFree();
    // The two entries come from the earlier presses, so the count staying at 2 proves that the
    // third press asked for nothing.
    EXPECT_EQ(ads.rewarded.size(), 2u) << "no ad asked for when none is ready";
}

class FixedRemote final : public game::IRemoteGameConfigSource {
public:
    sdk::VexoltGameConfig record;
    const sdk::VexoltGameConfig &RemoteGameConfig() const override { return record; }
};

// One row of the switch table: which source is in force, the flag in each source and the answer
// expected from the presenter.
struct SwitchCase {
    const char *name;
    bool useRemoteConfig;
    bool local;
    int32_t remote;
    bool enabled;
};

class PromoSwitch : public PromoButton, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(PromoSwitch, FollowsTheRemoteFlagOnlyUnderRemoteConfiguration) {
    const SwitchCase &row = GetParam();
    FixedRemote remote;
    remote.record.ballista_promo_button_enable = row.remote;
    // The configuration keeps a pointer to a local of this test, which is why it is set back to
    // null before the test body ends and the record goes away.
    Config().SetRemoteConfigSource(&remote);
    // Values go in as text, the form in which the configuration scheme takes them, so the booleans
    // are spelled out as "true" and "false".
    game::GameConfig::ConfigSchemeApplyData(Config(), {{"useRemoteConfig", row.useRemoteConfig ? "true" : "false"},
                                                       {"ballistaPromoButtonEnable", row.local ? "true" : "false"}});
    EXPECT_EQ(promo->IsBallistaPromoButtonEnable(), row.enabled);
    Config().SetRemoteConfigSource(nullptr);
}

// The rows set the two sources against each other, so reading the wrong one fails. The last row
// fixes that a remote value enables the button when it equals 1, not whenever it is non-zero: 2
// gives false.
INSTANTIATE_TEST_SUITE_P(Rows, PromoSwitch,
                         ::testing::Values(SwitchCase{"LocalOnRemoteIgnored", false, true, 0, true},
                                           SwitchCase{"LocalOffRemoteIgnored", false, false, 1, false},
                                           SwitchCase{"RemoteOneOverLocalOff", true, false, 1, true},
                                           SwitchCase{"RemoteZeroOverLocalOn", true, true, 0, false},
                                           SwitchCase{"RemoteTwoIsNotOne", true, true, 2, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace unregistered_test
