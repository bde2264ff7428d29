#include "game/screens/console/ConsoleFixture.h"

#include "game/battle/ballista/IBallistaService.h"
#include "game/buildings/NullBuildingsController.h"
#include "game/characters/registry/NullCharactersController.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/level/ITargetCameraController.h"
#include "game/guidance/IMissionsController.h"
#include "game/guidance/missions/Mission.h"
#include "game/guidance/missions/NullMissionDeps.h"
#include "game/monetisation/IAdController.h"
#include "game/monetisation/IPurchaseController.h"
#include "game/screens/console/UiDebugAdView.h"
#include "game/screens/console/UiDebugMissionView.h"
#include "game/screens/console/UiDebugPurchaseView.h"
#include "game/screens/console/UiDebugResourcesView.h"
#include "game/screens/console/UiDebugSettingsView.h"

#include "engine/kernel/Log.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <ostream>

namespace {

// Balances kept by id over the shipped currency definitions; adds and
// spends change them as the service would.
class Balances final : public currency_test::RecordingCurrencyController {
public:
    // Gives each configured currency an entry at zero, in load order. Of and the grant test rely
    // on this: they look ids up without handling a missing one.
    explicit Balances(game::GameConfig &config) : _config(config) {
        for (const game::CurrencyData *currency : config.CurrencyDataInLoadOrder())
            (*_table)[currency->Id()] = 0;
    }
    // Writes the balance without publishing a change, so a tab already on screen is not told.
    // Tests use it to prepare a state; the add, spend and set calls below do publish.
    void Set(const std::string &id, int32_t value) { (*_table)[id] = value; }
    // Dereferences the lookup directly, so the id must already be in the table. GetAmount is the
    // tolerant variant and answers 0 for an unknown id.
    int32_t Of(const std::string &id) const { return *_table->Find(id); }

    // Hands out the live table, not a snapshot: balances changed later show through it. A test
    // that needs the earlier values has to copy them first.
    const game::CurrencyBalanceTable &Currencies() const override { return _table; }
    const game::CurrencyData *GetCurrencyDataById(const std::string &id) const override {
        auto found = _config.CurrencyData().find(id);
        return found != _config.CurrencyData().end() ? found->second : nullptr;
    }
    int32_t GetAmount(const std::string &id) const override { return _table->Find(id) ? *_table->Find(id) : 0; }
    engine::Observable<std::string> OnCurrencyChange() const override { return _changes.AsObservable(); }
    // The three flags are ignored; just the id and the amount count here. The sum starts from Of,
    // so adding to an id outside the table is not supported.
    void AddCurrency(const game::CurrencyAmountPtr &amount, bool, bool, bool) override {
        Change(amount->Id(), Of(amount->Id()) + amount->Amount());
    }
    // There is no floor at zero: spending 15 from a balance of 7 would leave -8. A test thus sees
    // exactly what the tab asked for, with nothing clamped on the way.
    void SpendCurrency(const game::CurrencyAmountPtr &amount, bool) override {
        Change(amount->Id(), Of(amount->Id()) - amount->Amount());
    }
    void SetCurrency(const game::CurrencyAmountPtr &amount) override { Change(amount->Id(), amount->Amount()); }

private:
    // Stores first and publishes second, so a subscriber that reads the balance back inside its
    // handler gets the new value. The event carries just the id.
    void Change(const std::string &id, int32_t value) {
        (*_table)[id] = value;
        _changes.OnNext(id);
    }

    // Held by reference, and the currency lookups go through it, so the config must outlive this
    // object.
    game::GameConfig &_config;
    engine::Subject<std::string> _changes;
    game::CurrencyBalanceTable _table = std::make_shared<game::OrderedDictionary<std::string, int32_t>>();
};

// Counts the one building cheat the resources tab is tested for; the rest of the controller's
// behaviour comes from the null base class.
class Cheats final : public game::NullBuildingsController {
public:
    int builtAll = 0;
    void BuildAllBuildings() override { ++builtAll; }
};

// Counts resets and otherwise reports a fixed state: level 1 with no experience. Reset changes
// none of these answers, so a test checks the counter, not the level.
class Ballista final : public game::IBallistaService {
public:
    int resets = 0;
    void Reset() override { ++resets; }

    int32_t BallistaLevel() const override { return 1; }
    int32_t BallistaXpValue() const override { return 0; }
    engine::Observable<game::OnXpUpdateData> OnXpUpdate() const override { return xp.AsObservable(); }
    engine::Observable<int32_t> OnLevelUp() const override { return levelUp.AsObservable(); }
    // Fills the out parameter as well as returning the level, so the caller's variable holds a
    // definite 0 afterwards.
    int32_t GetLevelByXp(int32_t &nextLevelBound) const override {
        nextLevelBound = 0;
        return 1;
    }
    int32_t GetDifferenceXp() const override { return 0; }
    bool CanActivateBallista(game::GameEntity &) const override { return false; }

private:
    engine::Subject<game::OnXpUpdateData> xp;
    engine::Subject<int32_t> levelUp;
};

// A mission chain steered by hand. Assigning current publishes nothing, and publishing on changes
// does not touch current, so a test that switches missions does both, assigning first so that a
// handler asking for CurrentMission gets the same answer as the event.
class Chain final : public game::IMissionsController {
public:
    std::vector<int32_t> jumps;
    game::Mission *current = nullptr;
    engine::Subject<game::Mission *> changes;
    game::Mission *CurrentMission() const override { return current; }
    engine::Observable<game::Mission *> OnCurrentMissionChange() const override { return changes.AsObservable(); }
    // Records the index exactly as received, without clamping. Any limit seen in jumps was
    // therefore applied by the tab before the call.
    void SetNewMissionIndexDebug(int32_t index) override { jumps.push_back(index); }
    // The highest index the tab may jump to; the case that types 40 expects 9 because of it.
    int32_t GetMaxMissionIndex() const override { return 9; }
};

class ConsoleTabsTest : public console_test::ConsoleFixture, public testing::Test {
protected:
    void StartResources() {
        resources = Panel<game::UiDebugResourcesView>();
        ASSERT_NE(resources, nullptr);
        resources->Construct(balances, levels, buildings, characters, data, ballista);
        resources->Initialize();
        resources->Show(true);
    }
    // Usable once StartResources has filled in resources, since it goes through that pointer.
    game::UiDebugItemCurrencyView &Currency() { return *resources->uiDebugItemCurrencyView.Get(); }

    // Dereferences gameConfig while the fixture object is being constructed, so the config has to
    // exist by then; SetUp would be too late to create it.
    Balances balances{*services.gameConfig};
    Cheats buildings;
    game::NullCharactersController characters;
    Ballista ballista;
    monetisation_test::FakeGameData data;
    game::UiDebugResourcesView *resources = nullptr;
};

// One click on add or spend: the balance beforehand, the typed text, which button is pressed and
// the balance that must remain.
struct AmountCase {
    const char *name;
    int32_t balance;
    std::string input;
    bool isAdd;
    int32_t expected;
};

// Lets GoogleTest print the case by name in failure messages. It is found by argument-dependent
// lookup, so it has to stay in the same namespace as the struct; the other case types follow the
// same pattern.
void PrintTo(const AmountCase &c, std::ostream *os) {
    *os << c.name;
}

class ResourcesAmount : public ConsoleTabsTest, public testing::WithParamInterface<AmountCase> {};

// A typed number above zero is the amount. Anything else, be it empty text, letters, zero or a
// negative, falls back to the balance: add doubles it, or gives 100 when it is zero, and spend
// halves it.
TEST_P(ResourcesAmount, AddAndSpendUseTheInputOrElseTheBalance) {
    const AmountCase &c = GetParam();
    StartResources();
    // Asks the tab which currency it chose at start, so the test does not depend on a particular
    // one being first in the config.
    const std::string id = resources->LastSelectedCurrencyId();
    // This write is silent, so the text checked at the end has to be brought up to date by the
    // click.
    balances.Set(id, c.balance);
    Currency().inputField.Get()->SetText(c.input);

    (c.isAdd ? Currency().buttonAdd : Currency().buttonSpend).Get()->Click();

    EXPECT_EQ(balances.Of(id), c.expected);
    EXPECT_EQ(Currency().textAmount.Get()->text, std::to_string(c.expected)) << "the shown balance follows";
}

// Halving rounds what is left down: 7 with "abc" leaves 3, so 4 are spent. With 40 and "-5" the
// result is 20, neither 45 nor 35, which shows that the sign is not simply dropped or applied. The
// names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Amounts, ResourcesAmount,
                         testing::Values(AmountCase{"ZeroInputAddOnEmpty", 0, "0", true, 100},
                                         AmountCase{"InputAdded", 7, "15", true, 22},
                                         AmountCase{"NoInputAddDoubles", 7, "", true, 14},
                                         AmountCase{"TextSpendHalves", 7, "abc", false, 3},
                                         AmountCase{"InputSpent", 40, "15", false, 25},
                                         AmountCase{"NegativeSpendHalves", 40, "-5", false, 20},
                                         AmountCase{"SpendOnEmptyLeavesIt", 0, "x", false, 0}),
                         [](const testing::TestParamInfo<AmountCase> &info) { return std::string(info.param.name); });

// Compares the whole table before and after one click, so a currency wrongly left out and one
// wrongly granted both fail, each reported with its id.
TEST_F(ConsoleTabsTest, TheGrantAddsFiveHundredOfEveryOrdinaryCurrencyOnly) {
    StartResources();
    std::map<std::string, int32_t> before;
    // Copies the values out, because Currencies returns the live table and the click would change
    // the "before" figures too.
    for (const auto &[id, amount] : *balances.Currencies())
        before[id] = amount;

    resources->buttonAdd500.Get()->Click();

    int ordinary = 0;
    for (const auto &[id, amount] : *balances.Currencies()) {
        const game::CurrencyData *currency = balances.GetCurrencyDataById(id);
        // Ordinary means neither experience nor a ticket; those two kinds must keep their balance.
        const bool isOrdinary = !currency->HasXp() && !currency->IsTicket();
        ordinary += isOrdinary ? 1 : 0;
        EXPECT_EQ(amount, before[id] + (isOrdinary ? 500 : 0)) << id;
    }
    // Guards against an empty pass: if the config classed nearly everything as special, the loop
    // above would prove little about the grant.
    EXPECT_GT(ordinary, 3);
    // Names one excluded currency outright, so the test does not rest on IsTicket alone.
    EXPECT_EQ(balances.Of("Ticket"), 0);
}

class ResourcesCheats : public ConsoleTabsTest, public testing::WithParamInterface<bool> {};

// Runs once per level kind. Five battle buttons must be active exactly on travel levels, while
// building everything and restarting work on both.
TEST_P(ResourcesCheats, BattleCheatsShowOnTravelLevelsOnlyAndEveryCheatReachesItsService) {
    const bool isTravel = GetParam();
    // Set before the tab starts, because the buttons' visibility is checked right after the start
    // with no further refresh.
    levels.isTravelLevel = isTravel;
    StartResources();
    for (const auto *button :
         {&resources->buttonKillAllEnemies, &resources->buttonKillMainPlayer, &resources->buttonWinNow,
          &resources->buttonBallistaResetLevel, &resources->buttonDestroyAllEnemyBuildings})
        EXPECT_EQ(button->Get()->GameObject().ActiveSelf(), isTravel) << button->Get()->GameObject().Name();

    // Clicked on both level kinds on purpose: on a main level the button is inactive, and the
    // reset count must stay at 0.
    resources->buttonBallistaResetLevel.Get()->Click();
    resources->buttonBuildAllBuildings.Get()->Click();
    resources->buttonRestartLevel.Get()->Click();

    EXPECT_EQ(ballista.resets, isTravel ? 1 : 0) << "a hidden button takes no click";
    EXPECT_EQ(buildings.builtAll, 1);
    EXPECT_EQ(levels.restarts, 1);
}

// The generator replaces the default numeric suffixes with readable ones, so a failing case tells
// which level kind it was.
INSTANTIATE_TEST_SUITE_P(Levels, ResourcesCheats, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "TravelLevel" : "MainLevel");
                         });

// Follows one selection from start to end: the currency button opens the list, a row's click
// selects, the amount changes to the new currency and the list closes again.
TEST_F(ConsoleTabsTest, TheCurrencyListSelectsWhatTheAmountShows) {
    StartResources();
    // The shipped content has no "RegularCoins": the tab starts on an ordinary currency.
    const game::CurrencyData *first = balances.GetCurrencyDataById(resources->LastSelectedCurrencyId());
    ASSERT_NE(first, nullptr) << resources->LastSelectedCurrencyId();
    EXPECT_FALSE(first->HasXp() || first->IsTicket()) << resources->LastSelectedCurrencyId();
    // Written without a change event, so the 12 expected below must be read when the row is
    // selected.
    balances.Set("Wood", 12);
    Currency().buttonCurrency.Get()->Click();
    auto *list = Currency().collectionDebugCurrencyItem.Get();
    ASSERT_TRUE(list->GameObject().ActiveSelf());
    // One row per balance entry, special currencies included; the table is counted through its
    // iterators.
    ASSERT_EQ(list->GetItems().size(),
              static_cast<size_t>(std::distance(balances.Currencies()->begin(), balances.Currencies()->end())));

    // If no caption matches, nothing is clicked, and the checks after the loop fail because the
    // list is still open.
    for (game::UiDebugCurrencyItem *item : list->GetItems()) {
        if (item->caption.Get()->text == "Wood")
            item->buttonSelect.Get()->Click();
    }

    EXPECT_EQ(resources->LastSelectedCurrencyId(), "Wood");
    EXPECT_EQ(Currency().textAmount.Get()->text, "12");
    EXPECT_FALSE(list->GameObject().ActiveSelf());
}

// The typed text, the indexes the chain must receive, and the error line to expect. An empty jumps
// list means the tab must not call the chain at all.
struct IndexCase {
    const char *name;
    std::string input;
    std::vector<int32_t> jumps;
    const char *error; // empty: none
};

void PrintTo(const IndexCase &c, std::ostream *os) {
    *os << c.name;
}

class MissionIndex : public ConsoleTabsTest, public testing::WithParamInterface<IndexCase> {};

// Works the button without ever calling Show, so setting an index depends on Construct and
// Initialize alone.
TEST_P(MissionIndex, IsClampedToTheChainOrRefused) {
    const IndexCase &c = GetParam();
    Chain chain;
    auto *missions = Panel<game::UiDebugMissionView>();
    ASSERT_NE(missions, nullptr);
    missions->Construct(data, chain);
    missions->Initialize();
    // Opened after the tab is set up, so the error count covers just the click and not anything
    // logged during start.
    engine::LogCapture log;

    missions->inputFieldIndex.Get()->SetText(c.input);
    missions->buttonSetIndex.Get()->Click();

    EXPECT_EQ(chain.jumps, c.jumps);
    // Checks the number of errors as well as the text, so a valid index must log none and a
    // refused one must not log twice.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), std::string(c.error).empty() ? 0u : 1u);
    if (!std::string(c.error).empty()) {
        EXPECT_TRUE(log.Contains(c.error)) << c.error;
    }
}

// With the last index at 9, "-5" becomes 0, "40" becomes 9 and "4" passes unchanged. "x" is
// refused rather than turned into 0, which would send the player back to the first mission.
INSTANTIATE_TEST_SUITE_P(
    Indexes, MissionIndex,
    testing::Values(IndexCase{"BelowZero", "-5", {0}, ""}, IndexCase{"AboveLast", "40", {9}, ""},
                    IndexCase{"Inside", "4", {4}, ""},
                    IndexCase{"NotANumber", "x", {}, "[UiDebugMissionView] SetIndex parse error value to parse: 'x'"}),
    [](const testing::TestParamInfo<IndexCase> &info) { return std::string(info.param.name); });

class SettingsTab : public ConsoleTabsTest {
protected:
    void StartSettings() {
        settings = Panel<game::UiDebugSettingsView>();
        ASSERT_NE(settings, nullptr);
        // Null goes in for three services that the level list and time scale tests do not
        // exercise. A test that reaches further into this tab has to supply them.
        settings->Construct(nullptr, levels, nullptr, nullptr, time, *scenes);
        settings->Initialize();
    }
    game::UiDebugSettingsView *settings = nullptr;
};

// Checks the list and then two loads: one with the dropdown as it starts and one after a choice.
// The current level, "screens", is displayed but is not among the options.
TEST_F(SettingsTab, TheSceneListLeavesOutTheBootSceneAndTheFirstLoadsUntouched) {
    StartSettings();
    EXPECT_EQ(settings->dropdownSelectLevel.Get()->Options(),
              (std::vector<std::string>{"game_level", "island_1", "island_2"}));
    EXPECT_EQ(settings->textCurrentLevel.Get()->text, "Current level : screens");

    settings->buttonLoadLevel.Get()->Click();
    // The value is a zero-based position, so 2 picks "island_2"; the untouched dropdown stands at
    // 0, which is why the first click loads "game_level".
    settings->dropdownSelectLevel.Get()->SetValue(2);
    settings->buttonLoadLevel.Get()->Click();

    EXPECT_EQ(levels.levelsLoaded, (std::vector<std::string>{"game_level", "island_2"}));
}

// Two timers with the same delay, one scaled and one unscaled, show that the slider changes the
// clock itself and not just the label.
TEST_F(SettingsTab, TheSliderSetsTheTimeScaleWrittenWithOneDecimal) {
    StartSettings();
    EXPECT_EQ(settings->textTimeScaleValue.Get()->text, "1.0");
    int scaledRuns = 0;
    int unscaledRuns = 0;
    // Both are scheduled at normal speed before the slider moves. The half second that follows is
    // well past their 0.1, so the scaled one can stay at 0 runs only because its time stands
    // still.
    scheduler.Delay(0.1, engine::TimeKind::Scaled, [&] { ++scaledRuns; });
    scheduler.Delay(0.1, engine::TimeKind::Unscaled, [&] { ++unscaledRuns; });

    settings->sliderTimeScale.Get()->SetValue(0.0f);
    Seconds(0.5f);
    EXPECT_EQ(scaledRuns, 0) << "scaled timers stop at time scale 0";
    EXPECT_EQ(unscaledRuns, 1);
    EXPECT_EQ(settings->textTimeScaleValue.Get()->text, "0.0");

    settings->sliderTimeScale.Get()->SetValue(2.5f);
    EXPECT_EQ(time.TimeScale(), 2.5f) << "the panel still works at time scale 0";
    EXPECT_EQ(settings->textTimeScaleValue.Get()->text, "2.5");
    time.SetTimeScale(1.0f);
}

// Walks the tab through no mission, a mission without data, a full mission and then hiding and
// showing. Each step depends on the text left by the one before.
TEST_F(ConsoleTabsTest, TheMissionDataFollowsTheChainsCurrentMission) {
    Chain chain;
    auto *missions = Panel<game::UiDebugMissionView>();
    ASSERT_NE(missions, nullptr);
    missions->Construct(data, chain);
    missions->Initialize();
    // Set before Show, which is when the label and the input field pick it up. The 6 is the saved
    // index and is independent of the row's Number, which appears in the mission text.
    data.gameData->MissionIndex = 6;
    missions->Show(true);
    EXPECT_EQ(missions->texData.Get()->text, "mission or data is NULL") << "no mission running";
    EXPECT_EQ(missions->textIndex.Get()->text, "6");
    EXPECT_EQ(missions->inputFieldIndex.Get()->GetText(), "6");

    missions_test::NoMarkers markers;
    missions_test::NoCameraVisits cameraVisits;
    currency_test::RecordingCurrencyController currencies;
    // A mission that exists but never received SetMissionData; the tab must give the same text for
    // it as for no mission.
    game::Mission withoutRow{markers, cameraVisits, currencies, nullptr};
    chain.current = &withoutRow;
    chain.changes.OnNext(&withoutRow);
    EXPECT_EQ(missions->texData.Get()->text, "mission or data is NULL") << "a mission without its row";

    game::Mission mission{markers, cameraVisits, currencies, nullptr};
    // The text joins the row's values with underscores: 3, then GetLevel_X, whose own underscore
    // belongs to the type, then 5. Just ParamX is filled in, and the text ends in two bare
    // underscores.
    game::MissionData row;
    row.Number = 3;
    row.MissionType = "GetLevel_X";
    row.ParamX = "5";
    mission.SetMissionData(row);
    chain.current = &mission;
    chain.changes.OnNext(&mission);
    EXPECT_EQ(missions->texData.Get()->text, "3_GetLevel_X_5__");

    // Hidden, a change is not shown; showing again reads the chain anew.
    missions->Show(false);
    chain.current = nullptr;
    chain.changes.OnNext(nullptr);
    // The old text remains although both the event and CurrentMission now say null, so the hidden
    // tab did not react.
    EXPECT_EQ(missions->texData.Get()->text, "3_GetLevel_X_5__");
    missions->Show(true);
    EXPECT_EQ(missions->texData.Get()->text, "mission or data is NULL");
}

// The ad service: rewarded ads available or not; shows recorded by place.
class TestAds final : public game::IAdController {
public:
    // Answers both availability questions, whatever place is asked about. It can be flipped after
    // the tab has started.
    bool isRewardedAvailable = false;
    std::vector<std::string> interstitials, rewards;

    // Shares one subject with OnShowReward. Nothing publishes on it, so subscribers never hear of
    // a show; the recorded lists are what tests read.
    engine::Observable<std::string> OnShowInterstitial() const override { return _none.AsObservable(); }
    engine::Observable<std::string> OnShowReward() const override { return _none.AsObservable(); }
    // Reports success but drops the callback, so code waiting for the interstitial to close would
    // not continue.
    bool ShowInterstitial(const std::string &place, std::function<void()>) override {
        interstitials.push_back(place);
        return true;
    }
    bool IsRewardedAvailable(const std::string &) const override { return isRewardedAvailable; }
    // Calls done with success before returning, so the tab's completion line is already in the log
    // when Click returns. The callback must not be empty, as calling an empty std::function
    // throws.
    void ShowRewarded(const std::string &place, std::function<void(bool)> done, bool) override {
        rewards.push_back(place);
        done(true);
    }
    const game::AdConfig &AdConfig() const override { return _config; }
    bool CanActivateReward(const std::string &) const override { return isRewardedAvailable; }

private:
    engine::Subject<std::string> _none;
    game::AdConfig _config;
};

// Records the presets applied and leaves everything else inert: there is no camera to hand out,
// moves return an empty tween, and their completion callbacks are not run.
class Presets final : public game::ITargetCameraController {
public:
    std::vector<int> presets;
    game::TargetCameraView *TargetCamera() const override { return nullptr; }
    engine::VirtualCamera *VirtualCamera() const override { return nullptr; }
    bool IsBlockFollowToLeader() const override { return false; }
    engine::Tween MoveToBySpeed(const glm::vec3 &, float, std::function<void()>) override { return {}; }
    engine::Tween MoveToByDuration(const glm::vec3 &, float, std::function<void()>) override { return {}; }
    void SetPositionTo(const glm::vec3 &) override {}
    void BlockFollowToLeader(bool) override {}
    void SetCameraPreset(int value) override { presets.push_back(value); }
    void CameraOut(std::function<void()>) override {}
    void CameraIn(std::function<void()>) override {}
    void SetCameraInFov() override {}
};

class AdsTab : public ConsoleTabsTest {
protected:
    void StartAds() {
        adsTab = Panel<game::UiDebugAdView>();
        ASSERT_NE(adsTab, nullptr);
        adsTab->Construct(ads, camera);
        adsTab->Initialize();
        adsTab->Show(true);
    }
    TestAds ads;
    Presets camera;
    game::UiDebugAdView *adsTab = nullptr;
};

struct PresetCase {
    const char *name;
    std::string input; // none: the tab's own "1"
    std::vector<int> presets;
    const char *error; // empty: none
};

void PrintTo(const PresetCase &c, std::ostream *os) {
    *os << c.name;
}

class CameraPreset : public AdsTab, public testing::WithParamInterface<PresetCase> {};

// A number goes to the camera as it is; other text leaves the camera alone and is quoted in a
// single error line.
TEST_P(CameraPreset, IsAppliedOrItsTextLogged) {
    const PresetCase &c = GetParam();
    StartAds();
    // Writing the empty text would wipe the field's initial "1", which is the very value the first
    // case wants applied.
    if (!c.input.empty())
        adsTab->inputFieldCameraPreset.Get()->SetText(c.input);
    engine::LogCapture log;

    adsTab->buttonApplyCameraPreset.Get()->Click();

    EXPECT_EQ(camera.presets, c.presets);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), std::string(c.error).empty() ? 0u : 1u);
    if (!std::string(c.error).empty()) {
        EXPECT_TRUE(log.Contains(c.error)) << c.error;
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, CameraPreset,
                         testing::Values(PresetCase{"StartsAtOne", "", {1}, ""}, PresetCase{"Typed", "3", {3}, ""},
                                         PresetCase{"NotANumber",
                                                    "abc",
                                                    {},
                                                    "[UiDebugAdView] ApplyCameraPreset error parse abc to int value"}),
                         [](const testing::TestParamInfo<PresetCase> &info) { return std::string(info.param.name); });

class RewardedTestAd : public AdsTab, public testing::WithParamInterface<bool> {};

// The check is logged in both cases, but the ad is requested, and its completion logged, only when
// one is available.
TEST_P(RewardedTestAd, ShowsOnlyWhenAvailableAndLogsTheCheck) {
    const bool isAvailable = GetParam();
    StartAds();
    EXPECT_FALSE(adsTab->toggleIsRewardedAvailable.Get()->IsOn());
    // Changed after the toggle was seen off, so a toggle that is on at the end must have been
    // refreshed by the click.
    ads.isRewardedAvailable = isAvailable;
    engine::LogCapture log;

    adsTab->buttonShowRewarded.Get()->Click();

    EXPECT_EQ(ads.rewards,
              isAvailable ? std::vector<std::string>{"ad_rewarded_debug_test"} : std::vector<std::string>{});
    EXPECT_TRUE(log.Contains(std::string("[UiDebugAdView] ShowRewarded isRewardedAvailable = ") +
                             (isAvailable ? "True" : "False")));
    EXPECT_EQ(log.Contains("[UiDebugAdView] ShowRewarded complete success = True"), isAvailable);
    EXPECT_EQ(adsTab->toggleIsRewardedAvailable.Get()->IsOn(), isAvailable) << "the toggle is refreshed";
    EXPECT_TRUE(ads.interstitials.empty());
}

INSTANTIATE_TEST_SUITE_P(Availability, RewardedTestAd, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Available" : "Unavailable");
                         });

// An outcome event and the tab's state when it arrives. For a hidden tab, status is the text left
// from before the event.
struct OutcomeCase {
    const char *name;
    bool isShown;
    bool isFailure;
    const char *status; // the tab's status text after it
};

void PrintTo(const OutcomeCase &c, std::ostream *os) {
    *os << c.name;
}

class PurchaseOutcome : public ConsoleTabsTest, public testing::WithParamInterface<OutcomeCase> {};

// Shows the tab first in every case, so the hidden cases test a tab that was listening and had to
// stop, not one that never began.
TEST_P(PurchaseOutcome, ReachesTheTabOnlyWhileItIsShown) {
    const OutcomeCase &c = GetParam();
    monetisation_test::ScreenStandInDeps::NoPurchases store;
    auto *purchases = Panel<game::UiDebugPurchaseView>();
    ASSERT_NE(purchases, nullptr);
    purchases->Construct(bus, store, data, scheduler);
    purchases->Initialize();
    purchases->Show(true);
    ASSERT_EQ(purchases->textPurchaseStatus.Get()->text, "IsInitialized : False");
    // For the shown cases this is a second Show(true) in a row. Since exactly one log line is
    // expected below, showing twice must not make the tab handle an outcome twice.
    purchases->Show(c.isShown);
    // Opened after both Show calls, because the final check counts lines of any level and would
    // pick up what showing logs.
    engine::LogCapture log;

    if (c.isFailure) {
        store.failed.OnNext(game::PurchaseFailureStatus{sdk::PurchaseFailureReason::UserCancelled});
    } else {
        game::PurchaseStatus status;
        status.Data.ProductId = "no_ads";
        store.done.OnNext(status);
    }

    EXPECT_EQ(purchases->textPurchaseStatus.Get()->text, c.status);
    EXPECT_EQ(log.Lines().size(), c.isShown ? 1u : 0u) << "the tab logs the outcome only while shown";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, PurchaseOutcome,
                         testing::Values(OutcomeCase{"CompletedWhileShown", true, false, "PurchaseComplete : no_ads"},
                                         OutcomeCase{"CompletedWhileHidden", false, false, "IsInitialized : False"},
                                         OutcomeCase{"FailedWhileShown", true, true, "PurchaseFailure : UserCancelled"},
                                         OutcomeCase{"FailedWhileHidden", false, true, "IsInitialized : False"}),
                         [](const testing::TestParamInfo<OutcomeCase> &info) { return std::string(info.param.name); });

// Calls the static formatter directly, with no panel or fixture. Whole numbers must keep their
// ".0", and 10 checks that a two-digit value is not cut or padded.
TEST(UiDebugSettingsViewFormat, WritesOneDecimal) {
    EXPECT_EQ(game::UiDebugSettingsView::FormatTimeScale(1.0f), "1.0");
    EXPECT_EQ(game::UiDebugSettingsView::FormatTimeScale(0.5f), "0.5");
    EXPECT_EQ(game::UiDebugSettingsView::FormatTimeScale(10.0f), "10.0");
}

} // namespace
