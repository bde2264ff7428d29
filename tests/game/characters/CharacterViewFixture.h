/*
 * Builds character units for tests and records what they cause in one shared journal, so a test
 * can compare a whole run of events in order. MakeUnit prepares a unit, Inject wires it, and Unit
 * goes through both steps, so whatever shapes a unit's start has to be set before injection. The
 * doubles for the input, the indicators and the unit itself write to the journal, and Tap adds
 * chosen bus signals to it. Step and StepSeconds then move the level on, because the graph and the
 * tweens wait for a frame.
 */
#pragma once
// A small level for the character view: the level services' fixture (real
// scene manager, signal bus and scheduler on a hand-ticked clock) with a
// real pool service and graph library, a tiny test graph that lowers its
// health on "Damage" and dies at zero, a unit template made in code (agent,
// graph owner, one animator with the clips the view asks for), and doubles
// of the joystick, the stat upgrades, the indicators and the texts.

#include "game/core/level/LevelFixture.h"

#include "game/battle/MapGuid.h"
#include "game/buildings/upgrades/IUpgradeSequenceController.h"
#include "game/buildings/upgrades/UpgradeSequence.h"
#include "game/buildings/zones/IInputProvider.h"
#include "game/buildings/zones/StockZone.h"
#include "game/characters/AnimationHelper.h"
#include "game/characters/CharacterData.h"
#include "game/characters/CharacterFactory.h"
#include "game/characters/CharacterGraphTypes.h"
#include "game/characters/CharacterView.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/config/tables/IslandsData.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/level/PoolController.h"
#include "game/core/scenes/GameSceneConfig.h"
#include "game/screens/hud/IUiCharactersIndicatorViewPresenter.h"
#include "game/ui_framework/ILocalizationProvider.h"

#include "game/config/currencies/RecordingCurrencyController.h"

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/behaviour/Blackboard.h"
#include "engine/behaviour/GraphLibrary.h"
#include "engine/behaviour/GraphOwner.h"
#include "engine/behaviour/TaskRegistry.h"
#include "engine/di/Injectors.h"
#include "engine/kernel/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Template.h"
#include "engine/tween/TweenRunner.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace character_test {

using level_test::Journal;

// Keeps the joystick as one plain vector that a test writes directly. The camera variant returns
// the same vector, so no camera rotation enters a test's numbers, and the vertical axis is read
// from z, not y.
class FakeInput final : public game::IInputProvider {
public:
    explicit FakeInput(Journal &journal) : _journal(journal) {}
    glm::vec3 input{0.0f};
    bool blocked = false;
    float Horizontal() const override { return input.x; }
    float Vertical() const override { return input.z; }
    glm::vec3 InputVector() const override { return input; }
    glm::vec3 InputCameraVector() const override { return input; }
    void ShowInput(bool) override {}
    bool IsMoveBlocked() const override { return blocked; }
    // Every call is journalled, even when the value does not change, so a repeated block shows up
    // as a second "move blocked" line.
    void SetMoveBlocked(bool value) override {
        blocked = value;
        _journal.push_back(value ? "move blocked" : "move released");
    }
    std::optional<engine::Tween> EventInactivityTween() const override { return std::nullopt; }
    float ProgressInactivity() const override { return 0.0f; }

private:
    Journal &_journal;
};

// Each stat's value at level L is base + 10 L; raises come from `Raise`.
class FakeUpgrades final : public game::IUpgradeSequenceController {
public:
    // UpgradesCharacter hands this out as it is. Left unset, it stands for a profile without saved
    // upgrades; a test that wants saved ones fills it before the leader is created.
    game::SavedList<std::shared_ptr<game::UpgradeSequenceDto>> saved;
    std::map<game::EUpgradeSequenceType, float> overrides; // a fixed value per type, when set
    engine::Observable<game::CharacterUpgradeEventData> OnCharacterUpgrade() const override {
        return events.AsObservable();
    }
    game::SavedList<std::shared_ptr<game::UpgradeSequenceDto>> UpgradesCharacter() const override { return saved; }
    // Appends one level 0 entry per sequence, in the order of the sequences, and does not clear
    // the list first.
    void InitUpgradeSequenceDto(std::vector<std::shared_ptr<game::UpgradeSequenceDto>> &list,
                                const std::vector<const game::UpgradeSequence *> &sequences) override {
        for (const game::UpgradeSequence *sequence : sequences)
            list.push_back(std::make_shared<game::UpgradeSequenceDto>(game::UpgradeSequenceDto{sequence->Type(), 0}));
    }
    // An override wins over the formula and ignores the level, so a test can name the exact value
    // it expects. Without one, a Damage entry at level 2 on a base damage of 12 gives 12 + 10 * 2
    // = 32.
    float GetCurrentApplyValue(const game::UpgradeSequenceDto &entry, const game::CharacterData &data) override {
        if (auto found = overrides.find(entry.Type); found != overrides.end())
            return found->second;
        std::string format;
        return data.GetValue(entry.Type, format) + 10.0f * static_cast<float>(entry.Level);
    }
    const game::UpgradeSequenceItem *GetUpgradeSequenceItemByLevel(const std::vector<const game::UpgradeSequence *> &,
                                                                   game::EUpgradeSequenceType, int32_t) override {
        return nullptr;
    }
    float GetApplyValue(game::EUpgradeSequenceType type, int32_t level, const game::CharacterData &data) override {
        return GetCurrentApplyValue(game::UpgradeSequenceDto{type, level}, data);
    }
    void UpgradeCharacter(game::CharacterView &, game::EUpgradeSequenceType) override {}
    void UpgradeUnits(game::OcProductionCharacter &) override {}
    // Tests announce a raise by pushing here, since UpgradeCharacter does nothing in this double.
    // The level in the saved entry has to be changed before the push, because the listener looks
    // it up while handling the event.
    engine::Subject<game::CharacterUpgradeEventData> events;
};

// Journals the stack indicator only. The building indicators and Show and Hide leave no line, so
// tests that compare the whole journal need not expect them.
class FakeIndicators final : public game::IUiCharactersIndicatorViewPresenter {
public:
    explicit FakeIndicators(Journal &journal) : _journal(journal) {}
    void ShowMaxStackIndicator(engine::Transform &) override { _journal.push_back("stack indicator shown"); }
    void HideMaxStackIndicator() override { _journal.push_back("stack indicator hidden"); }
    void AddBuildingIndicator(game::GameEntity &) override {}
    void RemoveBuildingIndicator(game::GameEntity &) override {}
    void Hide() override {}
    void Show() override {}

private:
    Journal &_journal;
};

// The zone sequence as the currency service runs it, driven by hand: every
// item starts (newest first) at once and lands when the test says.
class ZoneCurrency final : public currency_test::RecordingCurrencyController {
public:
    // Stores both callbacks for LandAll and calls iterationAdd at once for each piece, walking
    // from the back: pieces A, B, C start as C, B, A. A second call replaces the items and
    // callbacks of the first, so the first has to be landed before. The returned sequence is
    // empty, so nothing here arrives by time.
    engine::Sequence GetSetCurrencyLootListByZone(game::TriggerZone &, const game::LootPieces &pieces,
                                                  engine::Transform *, bool, std::function<void()> complete,
                                                  std::function<void(game::LootAnimation &)> iterationAdd,
                                                  std::function<void(game::LootAnimation &)> iterationFlyComplete,
                                                  bool) override {
        ++sequences;
        started.clear();
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
            started.push_back(*it);
            if (iterationAdd)
                iterationAdd(**it);
        }
        _complete = std::move(complete);
        _landed = std::move(iterationFlyComplete);
        return engine::TweenRunner::Main().NewSequence();
    }
    // Every started item arrives; an item still stacking is laid by its owner, as on a real arrival.
    void LandAll() {
        for (const auto &ref : started) {
            // A reference can have lost its item since the start. Such an item is skipped, and the
            // completion callback still runs after the loop.
            game::LootAnimation *item = ref.Get();
            if (item == nullptr)
                continue;
            // The landing callback goes first because it may change whether the item still has to
            // stack; ShouldStack is read only afterwards.
            if (_landed)
                _landed(*item);
            if (item->ShouldStack() && item->OwnerCharacterView() != nullptr)
                item->OwnerCharacterView()->StackLootAnimation(*item);
        }
        if (_complete)
            _complete();
    }
    void SaveAddToDropZoneStockData(const game::StockZone &, const game::CurrencyAmountPtr &amount) override {
        saved.push_back(amount);
    }
    void ClearDataDropZoneStockData(const std::string &guid, const game::CurrencyAmount &amount) override {
        cleared.push_back(guid + " " + amount.Id());
    }

    int sequences = 0;
    game::LootPieces started;
    std::vector<game::CurrencyAmountPtr> saved;
    std::vector<std::string> cleared;

private:
    std::function<void()> _complete;
    std::function<void(game::LootAnimation &)> _landed;
};

using level_test::MarkedTexts;
using level_test::NoLoot;

// The relay the view finds on its animator's object: clip lengths from the
// animator, effects made through the pool service for 5 seconds.
class TestAnimationHelper final : public game::AnimationHelper {
public:
    void Initialize(engine::Animator *animator, game::PoolController *poolController, engine::SignalBus *bus,
                    bool isCharacterView) override {
        AnimationHelper::Initialize(animator, poolController, bus, isCharacterView);
        ++initializeCalls;
        _animator = animator;
        _pools = poolController;
    }
    float GetAnimationDurationByContainsValue(std::string_view value) const override;
    // The request is recorded before the spawn, so a test sees what was asked for even without a
    // pool, when the result is null. The effect hangs under the helper's own object, and the
    // shield tests count on the 5 seconds after which the pool takes it back.
    engine::SceneObject *VfxCreate(const game::AnimationVfxDto &data) override {
        requests.push_back(data.Parameters);
        return _pools != nullptr ? _pools->SpawnGameObject(data.VfxPrefab, &GetTransform(), 5.0f) : nullptr;
    }
    void FireAttackEvent() { _onAttackEventFromAnimation.OnNext(engine::Unit{}); }
    std::vector<std::string> requests;
    int initializeCalls = 0;

private:
    engine::Animator *_animator = nullptr;
    game::PoolController *_pools = nullptr;
};

// A unit whose attack steps are only noted, unless it runs the real attack cycle.
class TestCharacterView final : public game::CharacterView {
public:
    Journal *journal = nullptr;
    int destinationsSent = 0;
    std::optional<glm::vec3> lastDestination;
    // False turns the attack steps into journal lines, true passes them to the real CharacterView.
    // SendDestination does not depend on it and stays a counter in both cases.
    bool runsAttackCycle = false;
    void AttackResource(game::CollectedResource &resource) override {
        if (runsAttackCycle)
            return CharacterView::AttackResource(resource);
        Note("attack resource");
    }
    void CheckAutoHide(bool useDuration) override {
        if (runsAttackCycle)
            return CharacterView::CheckAutoHide(useDuration);
        Note(useDuration ? "auto-hide armed" : "auto-hide now");
    }
    void AttackEventFromAnimation() override {
        if (runsAttackCycle)
            return CharacterView::AttackEventFromAnimation();
        Note("attack event");
    }

protected:
    void BeginAttack(const std::string &trigger) override {
        if (runsAttackCycle)
            return CharacterView::BeginAttack(trigger);
        Note("attack " + trigger);
    }
    // Counts the request without passing it on, so the unit does not walk and a test can measure
    // its distances from a fixed place.
    void SendDestination(glm::vec3 point) override {
        ++destinationsSent;
        lastDestination = point;
    }

private:
    void Note(const std::string &line) {
        if (journal != nullptr)
            journal->push_back(line);
    }
};

// Every variable the view and the factory write, with its type; the graph
// lowers "CurrentHealth" on "Damage", calls SetHealth, and at 0 sets
// "IsDeath" and calls Death.
std::string TestGraph(bool withBotSleep = true, const std::string &dropVariable = "");

class CharacterViewFixture : public level_test::LevelFixture, public ::testing::Test {
protected:
    CharacterViewFixture();
    ~CharacterViewFixture() override;

    // One frame, with the main tween runner the view's tweens run on.
    void Step() {
        // The frame comes first, so the tween runner gets the deltas as they stand after it. Both
        // deltas are passed on, which lets unscaled tweens move while the time scale is 0.
        Frame();
        engine::TweenRunner::Main().Update(time.DeltaTime(), time.UnscaledDeltaTime());
    }
    // Adding 0.5 rounds to the nearest number of frames. Without it a quotient such as 7.9999
    // would be cut to 7 and the run would stop a frame early.
    void StepSeconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
            Step();
    }

    struct UnitOptions {
        bool isLeader = false;
        bool isEnemy = false;
        bool withGraph = true;
        bool withAnimator = true;
        bool withGuid = true;
        bool start = true; // through the character factory, as the registry does
        std::string graph = "Behaviours/TestUnit";
    };
    // A unit object with its parts, not yet injected.
    TestCharacterView &MakeUnit(const std::string &name, const UnitOptions &options);
    TestCharacterView &MakeUnit(const std::string &name) { return MakeUnit(name, UnitOptions{}); }
    // Injected through the run-time table and started, as the registry does.
    TestCharacterView &Unit(const std::string &name, const UnitOptions &options);
    TestCharacterView &Unit(const std::string &name) { return Unit(name, UnitOptions{}); }
    // Injection seeds the blackboard, the agent and the health, so preparation belongs before it.
    // EXPECT instead of ASSERT lets the test go on after a failed injection.
    void Inject(game::CharacterView &view) {
        EXPECT_EQ(engine::Injectors::Shared().Inject<engine::Component>(scope, view), engine::InjectResult::Injected);
    }
    // Looks at the first relay only, and gives null when the unit has none or when that relay is
    // another kind of AnimationHelper.
    static TestAnimationHelper *HelperOf(game::CharacterView &view) {
        return view.AnimationHelpers().empty() ? nullptr
                                               : dynamic_cast<TestAnimationHelper *>(view.AnimationHelpers()[0].Get());
    }
    void Islands(std::vector<float> hpMultipliers, std::vector<float> attackMultipliers);
    const engine::Template &EffectTemplate(const std::string &name);
    template <class Signal> void Tap(const std::string &name);

    // Members are built in the order of their declaration and destroyed in reverse. The graph
    // library takes the task registry and the factory takes the input, so each has to stay below
    // what it refers to.
    engine::TaskRegistry tasks;
    engine::GraphLibrary graphs{resourcesCache, tasks};
    game::GameContext context;
    game::IslandsData islands;
    game::GameSceneConfig *gameSceneConfig = nullptr;
    NoLoot loot;
    std::unique_ptr<game::PoolController> pools;
    ZoneCurrency currency;
    FakeInput input{journal};
    FakeUpgrades upgrades;
    game::CharacterFactory factory{input};
    game::CurrencyData *gold = nullptr;
    game::CurrencyData *wood = nullptr;
    FakeIndicators indicators{journal};
    MarkedTexts texts;
    engine::AnimatorController controller;
    game::CharacterData data;
    std::vector<std::unique_ptr<game::UpgradeSequence>> sequences;
    std::vector<std::unique_ptr<engine::Template>> ownedTemplates;
};

// The branches have to be "if constexpr": with a plain "if", a signal type without IsDeathSelf,
// Place or Feedback would not compile. A feedback signal without a player is noted by its name
// alone, so "SignalPlayFeedback" and "SignalPlayFeedback HitFeedback" are different lines.
template <class Signal> void CharacterViewFixture::Tap(const std::string &name) {
    bus.GetStream<Signal>()
        .Subscribe([this, name](const Signal &signal) {
            if constexpr (std::is_same_v<Signal, game::SignalCharacterDeath>)
                journal.push_back(name + (signal.IsDeathSelf ? " self" : ""));
            else if constexpr (std::is_same_v<Signal, game::SignalShowInterstitial>)
                journal.push_back(name + " " + signal.Place);
            else if constexpr (std::is_same_v<Signal, game::SignalPlayFeedback>)
                journal.push_back(name + (signal.Feedback != nullptr ? " " + signal.Feedback->Name() : ""));
            else
                journal.push_back(name);
        })
        .AddTo(taps);
}

} // namespace character_test
