// The missions card over its shipped template: which trigger a mission plays,
// the live card, the clips timed in game time, the collection with its fly and
// its credit, the unscaled hint cycle and the fly to the marker.

#include "HudFixture.h"
#include "MissionCardDoubles.h"

#include "game/config/currencies/RecordingCurrencyController.h"
#include "game/guidance/missions/NullMissionDeps.h"

#include "game/config/tables/GameConfig.h"
#include "game/core/level/ITargetCameraController.h"
#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/guidance/missions/Mission.h"
#include "game/guidance/missions/TargetIndicatorBase.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/hud/UiFxViewPresenter.h"
#include "game/screens/hud/UiMissionsViewPresenter.h"
#include "game/screens/hud/UiPlayerResourcesViewPresenter.h"

#include "engine/anim/Animator.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace screens_test {
namespace {

using ::testing::ElementsAre;

// One marker for every mission that asks; camera visits end when the test says.
class OneMarker final : public game::ITargetIndicatorsController {
public:
    // Holds a reference and owns no scene, so the scene manager passed in has to outlive this
    // double.
    explicit OneMarker(engine::SceneManager &scenes) : _scenes(scenes) {}
    game::TargetIndicatorView *CreateIndicator(engine::Transform &) override { return nullptr; }
    game::TargetIndicatorUnlockView *CreateIndicatorCommon(engine::Transform &) override { return nullptr; }
    // Makes a fresh "Marker" object in the scene at each call and ignores both the arrow type and
    // the target. The pointer handed back belongs to the scene object, so the caller must not
    // delete it.
    game::TargetIndicatorBase *CreateIndicatorByArrowType(game::MissionArrowType, engine::Transform &) override {
        return &_scenes.CreateObject("Marker").AddComponent<game::TargetIndicatorBase>();
    }

private:
    engine::SceneManager &_scenes;
};

class HeldVisits final : public game::ICameraHighlightController {
public:
    // Empty until a visit starts, which lets a test tell "no visit was asked for" from "the visit
    // is still running".
    std::function<void()> end;
    int32_t BuildingsQueueCount() const override { return 0; }
    bool HasMoveProcess() const override { return false; }
    void AddInQueue(game::BuildingView &, ArrivalAction, std::function<void()>) override {}
    void MoveCameraToMainPlayer(std::function<void()>) override {}
    // Stores the completion callback instead of calling it, so the visit stays open until the test
    // calls `end`. A second visit would overwrite the callback of the first.
    engine::Tween MoveCameraToTarget(engine::Transform &, std::function<void()> complete) override {
        end = std::move(complete);
        return {};
    }
    void SpawnVfxUpgradeAvailable(game::GameEntity &) override {}
    void InputPlayerBlocked(bool) override {}
};

class MissionsPanelTest : public HudFixture, public ::testing::Test {
protected:
    // The order matters: the fx presenter takes the resources view, and the missions presenter
    // takes both earlier presenters by pointer. The subscription notes each reward the panel
    // reports, apart from what reaches the wallet.
    MissionsPanelTest() {
        resourcesView = PlaceView<game::UiPlayerResourcesView>("Ui/Views/UiPlayerResourcesView");
        fxView = PlaceView<game::UiFxView>("Ui/Views/UiFxView");
        view = PlaceView<game::UiMissionsView>("Ui/Views/UiMissionsView");
        resources = &Start<game::UiPlayerResourcesViewPresenter>(*resourcesView, currencies, sceneController);
        fx = &Start<game::UiFxViewPresenter>(*fxView, resourcesView);
        panel = &Start<game::UiMissionsViewPresenter>(*view, bus, config, fx, resources, currencies, camera);
        panel->OnButtonGetReward()
            .Subscribe([this](const game::CurrencyAmountPtr &reward) { collected.push_back(reward->Amount()); })
            .AddTo(taps);
    }
    // Runs before any member is destroyed, so the missions are disposed while the markers, camera
    // double and wallet they refer to still exist. Disposing `taps` ends the subscription that
    // captures `this`.
    ~MissionsPanelTest() override {
        for (auto &mission : missions)
            mission->Dispose();
        taps.Dispose();
    }

    // Builds a mission that the fixture keeps and disposes. The reference stays valid when the
    // vector grows, because the vector moves the owning pointers and not the missions. Initialize
    // is not called here; a test that needs a marker does that itself.
    CountMission &NewMission(const std::string &icon = "Wood") {
        auto made = std::make_unique<CountMission>(markers, highlight, currencies);
        game::MissionData row;
        // Numbers follow the order of creation from 1: the size is read before the push, so the
        // first mission gets 0 + 1 = 1 and the second gets 2.
        row.Number = static_cast<int32_t>(missions.size()) + 1;
        row.IconID = icon;
        made->SetMissionData(row);
        missions.push_back(std::move(made));
        return *missions.back();
    }
    game::CurrencyAmountPtr Reward(int32_t amount) {
        return std::make_shared<game::CurrencyAmount>(currencies.GetCurrencyDataById("Gold"), amount);
    }
    game::UiMissionActiveView &Active() const { return *view->uiMissionActiveView; }
    game::UiMissionDoneView &Done() const { return *view->uiMissionDoneView; }
    // Looks at the whole parent chain, so a part that is itself switched on still counts as off
    // while the card around it is hidden.
    bool IsOn(const game::UiView &part) const { return part.GameObject().ActiveInHierarchy(); }
    bool HintOn() const { return view->hintRoot->ActiveInHierarchy(); }
    // Reads the length from the placed template's own animator, so the waits in the tests follow
    // the clip when its length changes.
    float Clip(const char *name) const {
        return game::AnimationHelperStatic::GetAnimationDuration(&*view->animator, name);
    }
    // Amounts in the order the wallet received them. Tests compare this with `collected`, because
    // credit and report can come at different times and in a different order.
    std::vector<int32_t> Credited() const {
        std::vector<int32_t> amounts;
        for (const auto &added : currencies.added)
            amounts.push_back(added.amount->Amount());
        return amounts;
    }
    // Returns void because the ASSERT macros need it. A failure leaves this helper, not the
    // calling test, which goes on with its next line.
    void CollectTap() { ASSERT_TRUE(Done().buttonGetReward->Click()) << "the collect button takes no tap"; }

    currency_test::RecordingCurrencyController currencies;
    game::GameConfig config;
    FollowCamera camera;
    missions_test::NoMarkers markers;
    missions_test::NoCameraVisits highlight;
    game::UiPlayerResourcesView *resourcesView = nullptr;
    game::UiFxView *fxView = nullptr;
    game::UiMissionsView *view = nullptr;
    game::UiPlayerResourcesViewPresenter *resources = nullptr;
    game::UiFxViewPresenter *fx = nullptr;
    game::UiMissionsViewPresenter *panel = nullptr;
    // Declared after the markers, camera double and wallet, so the missions are also destroyed
    // before them.
    std::vector<std::unique_ptr<CountMission>> missions;
    // Filled by the panel's reward event, whereas `currencies.added` is filled by the wallet call.
    std::vector<int32_t> collected;
    engine::CompositeDisposable taps;
};

TEST_F(MissionsPanelTest, StartsHiddenAndTheFirstMissionArrivesLaterOnesAreNew) {
    EXPECT_FALSE(view->GameObject().ActiveSelf());
    panel->ShowMissionInfo(&NewMission());
    EXPECT_TRUE(view->GameObject().ActiveSelf());
    EXPECT_TRUE(IsOn(Active()));
    EXPECT_FALSE(IsOn(Done()));
    EXPECT_EQ(view->animator->LastTrigger(), view->triggerIsActiveMissionArrive);
    // Two rounds show that "new" stays the trigger for later missions and does not alternate with
    // "arrive".
    for (int shown = 0; shown < 2; ++shown) {
        panel->ShowMissionInfo(&NewMission());
        EXPECT_EQ(view->animator->LastTrigger(), view->triggerIsActiveMissionNew);
    }
}

TEST_F(MissionsPanelTest, ProgressAndCaptionEventsRewriteTheCardUntilTheMissionEnds) {
    CountMission &mission = NewMission();
    // Set before the showing, so "1/5" must come from the first fill of the card and not from a
    // progress event.
    mission.done = 1;
    panel->ShowMissionInfo(&mission);
    EXPECT_EQ(Active().textCaption->GetText(), "Build the sawmill");
    EXPECT_EQ(Active().textProgress->GetText(), "1/5");

    // Three of five: the text becomes "3/5" and the slider 3 / 5 = 0.6.
    mission.Count(3);
    EXPECT_EQ(Active().textProgress->GetText(), "3/5");
    EXPECT_FLOAT_EQ(Active().slider->Value(), 0.6f);
    mission.caption = "Build two sawmills";
    // The template is the bare placeholder, so the expected text is the new caption with nothing
    // around it.
    mission.SetCaptionTemplate("{0}");
    EXPECT_EQ(Active().textCaption->GetText(), "Build two sawmills");

    // The subscriptions live in the mission's bag: a disposed mission writes nothing.
    mission.Dispose();
    mission.done = 4;
    mission.caption = "gone";
    EXPECT_EQ(Active().textProgress->GetText(), "3/5");
}

TEST_F(MissionsPanelTest, AMissingIconLogsOnceAShowing) {
    // Has to exist before the showing, or the error logged while the card is filled would be
    // missed.
    engine::LogCapture log;
    panel->ShowMissionInfo(&NewMission("NoSuchIcon"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("NoSuchIcon"));
}

TEST_F(MissionsPanelTest, HideMissionInfoCompletesAfterItsClipInGameTime) {
    const float length = Clip("UiMissionsDone");
    ASSERT_GT(length, 0.0f);
    panel->ShowMissionInfo(&NewMission());
    // A counter instead of a flag, so a completion that fires twice fails the test as well.
    int completed = 0;
    panel->HideMissionInfo([&] { ++completed; });
    EXPECT_EQ(view->animator->LastTrigger(), view->triggerIsActiveMissionDone);

    // For a clip of 1 s, 3 s pass while paused and must not count. Then 0.5 s of running time is
    // too short, and another 0.6 s takes the total to 1.1 s, just past the end.
    time.SetTimeScale(0.0f);
    Seconds(length * 3.0f);
    EXPECT_EQ(completed, 0) << "the done clip runs in game time";
    time.SetTimeScale(1.0f);
    Seconds(length * 0.5f);
    EXPECT_EQ(completed, 0);
    Seconds(length * 0.5f + 0.1f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(IsOn(Active()));
}

TEST_F(MissionsPanelTest, TheCreditComesAtTheBurstsEndTheControllerHearsAfterTheGetClip) {
    // The second argument chooses auto-collect; with false the reward waits for a tap on the
    // button.
    panel->ShowReward(Reward(25), false);
    EXPECT_TRUE(IsOn(Done()));
    EXPECT_FALSE(IsOn(Active()));
    EXPECT_EQ(Done().uiCurrencyView->textAmount->GetText(), "25");
    CollectTap();
    EXPECT_FALSE(Done().buttonGetReward->interactable);
    EXPECT_TRUE(view->fxRewardRoot->ActiveSelf());
    EXPECT_TRUE(Credited().empty()) << "credited before the pieces arrived";
    EXPECT_TRUE(collected.empty());

    // Ticks until both the credit and the report have come, whichever is later. The limit of 600
    // frames turns a missing one into a failed check below instead of an endless loop.
    for (int i = 0; i < 600 && (Credited().empty() || collected.empty()); ++i)
        Frame();
    EXPECT_THAT(Credited(), ElementsAre(25));
    EXPECT_THAT(collected, ElementsAre(25));
    EXPECT_FALSE(IsOn(Done()));
    // Guards the index below and proves that the single collection led to a single wallet call.
    ASSERT_EQ(currencies.added.size(), 1u);
    EXPECT_TRUE(currencies.added[0].playSound);
    EXPECT_FALSE(currencies.added[0].skipConverted);
    EXPECT_FALSE(currencies.added[0].skipSendAnalytics);
}

TEST_F(MissionsPanelTest, ASecondCollectionDuringTheFirstBurstCreditsAtOnce) {
    panel->ShowReward(Reward(25), false);
    CollectTap();
    // Lands in the gap between two ends: the get clip is over, so 25 has been reported, but its
    // burst is still flying, so nothing is credited yet.
    Seconds(Clip("UiMissionsRewardGet") + 0.05f);
    ASSERT_THAT(collected, ElementsAre(25));
    ASSERT_TRUE(Credited().empty()) << "the first burst should still be flying";

    panel->ShowReward(Reward(40), false);
    CollectTap();
    // With a burst already in flight, 40 is credited on the tap and does not wait. The 25 follows
    // when its own burst ends, so the wallet sees 40, 25 while the reports keep the order 25, 40.
    EXPECT_THAT(Credited(), ElementsAre(40));
    Seconds(5.0f);
    EXPECT_THAT(Credited(), ElementsAre(40, 25));
    EXPECT_THAT(collected, ElementsAre(25, 40));
}

TEST_F(MissionsPanelTest, AutoCollectIgnoresTapsAndTakesTheRewardAfterTheEntryClip) {
    const float entry = Clip("UiMissionsRewardNew");
    ASSERT_GT(entry, 0.0f);
    panel->ShowReward(Reward(10), true);
    // Click returns false when the button refuses the tap, so the collection that follows can come
    // from the entry clip alone.
    EXPECT_FALSE(Done().buttonGetReward->Click());
    Seconds(entry * 0.5f);
    EXPECT_FALSE(view->fxRewardRoot->ActiveSelf());
    Seconds(entry * 0.5f + 0.05f);
    EXPECT_TRUE(view->fxRewardRoot->ActiveSelf()) << "not taken after the entry clip";
    Seconds(5.0f);
    EXPECT_THAT(Credited(), ElementsAre(10));
    EXPECT_THAT(collected, ElementsAre(10));
}

// The hint cycle runs unscaled: the same with the game running or paused.
class MissionsHintTest : public MissionsPanelTest, public ::testing::WithParamInterface<float> {};

TEST_P(MissionsHintTest, ShowsAfterSixtySecondsForFiveThenAgainUntilCollected) {
    time.SetTimeScale(GetParam());
    panel->ShowReward(Reward(10), false);
    // Running total: off at 59.5 s, on at 60.5 s (due at 60), off at 65.5 s (due at 65), still off
    // at 124.5 s, and on again at 125.5 s, because the second wait of 60 s starts when the first
    // hint ends at 65 s.
    Seconds(59.5f, 0.1f);
    EXPECT_FALSE(HintOn());
    Seconds(1.0f, 0.1f);
    EXPECT_TRUE(HintOn());
    Seconds(5.0f, 0.1f);
    EXPECT_FALSE(HintOn()) << "the hint stays beyond 5 s";
    Seconds(59.0f, 0.1f);
    EXPECT_FALSE(HintOn());
    Seconds(1.0f, 0.1f);
    EXPECT_TRUE(HintOn()) << "no second hint 60 s later";
    time.SetTimeScale(1.0f);
    CollectTap();
    EXPECT_FALSE(HintOn());
    Seconds(130.0f, 0.1f);
    EXPECT_FALSE(HintOn()) << "the hint comes back after the collection";
}

INSTANTIATE_TEST_SUITE_P(TimeScale, MissionsHintTest, ::testing::Values(1.0f, 0.0f),
                         [](const ::testing::TestParamInfo<float> &info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // two scales are given words instead of their numbers.
                             return info.param > 0.0f ? std::string("Running") : std::string("Paused");
                         });

TEST_F(MissionsPanelTest, FlyToTargetWaitsForAMissionAndTheLeaderAndReturnsAtOnceWithoutAMarker) {
    engine::Button &button = *Active().buttonFlyToTarget;
    // Card and view start hidden, so both are switched on by hand to let the button take a tap
    // before any mission is shown.
    Active().GameObject().SetActive(true);
    view->GameObject().SetActive(true);
    EXPECT_TRUE(button.Click());
    EXPECT_TRUE(button.interactable) << "a tap before any mission did something";

    panel->ShowMissionInfo(&NewMission());
    // The button accepts the tap while the camera is blocked, yet no fly may be left running. A
    // running fly would show as a button that is not interactable, as in the next test.
    camera.blocked = true;
    EXPECT_TRUE(button.Click());
    EXPECT_TRUE(button.interactable);
    camera.blocked = false;
    // The mission has no marker: its fly ends at once and the button is back.
    EXPECT_TRUE(button.Click());
    EXPECT_TRUE(button.interactable);
}

TEST_F(MissionsPanelTest, FlyToTargetIsLockedUntilTheCameraVisitEnds) {
    OneMarker marker(*scenes);
    HeldVisits visits;
    CountMission mission(marker, visits, currencies);
    game::MissionData row;
    row.Number = 1;
    mission.SetMissionData(row);
    // The marker root is set before Initialize, and the assertion after it makes sure that the
    // indicator exists; without one the fly would end at once and the lock could not be seen.
    mission.markerRoot = &scenes->CreateObject("Goal").GetTransform();
    mission.Initialize();
    ASSERT_NE(mission.Indicator(), nullptr);
    panel->ShowMissionInfo(&mission);

    engine::Button &button = *Active().buttonFlyToTarget;
    ASSERT_TRUE(button.Click());
    EXPECT_FALSE(button.interactable) << "the button takes taps during the fly";
    EXPECT_FALSE(button.Click());
    ASSERT_TRUE(visits.end) << "no camera visit started";
    // Plays the camera's arrival by hand; this callback is what gives the button back.
    visits.end();
    EXPECT_TRUE(button.interactable);
    // This mission is not in the fixture's list, so the destructor will not dispose it. It has to
    // end here, before the local marker and camera doubles go out of scope.
    mission.Dispose();
}

} // namespace
} // namespace screens_test
