/*
 * Checks the character view from the outside: a unit is injected, a call or an event is made, and
 * the blackboard, the animator's last trigger or the journal is compared with what should follow.
 * Damage and death span two steps, since the view raises an event and the graph answers in the
 * next frame, so those tests look once before Step and once after it. Tests that compare the whole
 * journal clear it just before the act, because earlier setup may have written lines too. The
 * later sections add resources, weapons, towers, pooled shields and incomplete units to the same
 * fixture.
 */
#include "CharacterViewFixture.h"

#include "game/buildings/components/OcBuildingTarget.h"
#include "game/characters/attack/CcWeaponSelector.h"
#include "game/characters/attack/WeaponView.h"
#include "game/economy/bots/CcResourceHarvest.h"

#include "game/buildings/upgrades/CharacterUpgradeData.h"
#include "game/characters/attack/WeaponView.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/core/ecs/ObjectComponents.h"

#include "engine/camera/FeedbackPlayer.h"
#include "engine/scene/Random.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>

namespace character_test {
namespace {

using ::testing::ElementsAre;

float Var(game::CharacterView &view, const char *name) {
    return view.Blackboard()->Get<float>(name);
}

// ---- seeding ----

TEST_F(CharacterViewFixture, ConstructSeedsTheBlackboardTheAgentAndTheHealth) {
    // Set before the injection, which is when the view copies the definition to the blackboard.
    // The four values come back below as AttackSpeed, FriendHelpMode, BotDurationSleep and
    // SwitchToAttacker.
    data.attackSpeed = 1.4f;
    data.friendHelpMode = game::EFriendHelpMode::Squad;
    data.botDurationSleep = 2.5f;
    data.switchToAttacker = true;
    TestCharacterView &view = MakeUnit("Knight");
    // Moved before the injection, because SpawnPointPosition holds the place where the unit stood
    // at that moment.
    view.GetTransform().SetPosition({3.0f, 0.0f, 4.0f});
    engine::LogCapture log;
    Inject(view);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    engine::Blackboard &board = *view.Blackboard();
    struct Row {
        const char *name;
        float value;
    };
    for (const Row &row :
         {Row{"AttackSpeed", 1.4f}, Row{"SpeedMove", 4.0f}, Row{"SpeedRotate", 7.0f}, Row{"CurrentHealth", 80.0f},
          Row{"MaxHealth", 80.0f}, Row{"HealAmount", 10.0f}, Row{"TimeToStartHealing", 3.0f},
          Row{"DamageCharacters", 12.0f}, Row{"AttackDistance", 2.0f}, Row{"IdleAgroDistance", 5.0f},
          Row{"BattleAgroDistance", 5.0f}, Row{"FriendHelpDistance", 0.0f}, Row{"MaxRouteToTarget", 5.0f},
          Row{"KingAgroRadiusMult", 1.0f}, Row{"LeaderKeepDistance", 2.0f}, Row{"CollectDistance", 5.0f},
          Row{"DamageObjects", 5.0f}, Row{"PriorityTargetAttackMultiplier", 1.0f}, Row{"BotDurationSleep", 2.5f}})
        EXPECT_FLOAT_EQ(board.Get<float>(row.name), row.value) << row.name;
    EXPECT_EQ(board.Get<game::CharacterView *>("Character"), &view);
    EXPECT_EQ(board.Get<engine::NavAgent *>("NavMeshAgent"), view.Agent());
    EXPECT_EQ(board.Get<engine::Animator *>("Animator"), view.Animator());
    EXPECT_NE(view.Animator(), nullptr);
    EXPECT_FALSE(board.Get<bool>("IsEnemy"));
    EXPECT_TRUE(board.Get<bool>("SwitchToAttacker"));
    EXPECT_EQ(board.Get<game::EFriendHelpMode>("FriendHelpMode"), game::EFriendHelpMode::Squad);
    EXPECT_EQ(board.Get<int>("MaxStack"), 6);
    EXPECT_EQ(view.MaxStack(), 6);
    EXPECT_EQ(board.Get<glm::vec3>("SpawnPointPosition"), glm::vec3(3.0f, 0.0f, 4.0f));
    EXPECT_EQ(view.Agent()->params.speed, 4.0f);
    EXPECT_EQ(view.Agent()->params.angularSpeed, 200.0f);
    EXPECT_EQ(view.Agent()->params.acceleration, 30.0f);
    EXPECT_FLOAT_EQ(view.Health.Value(), 80.0f) << "Health ends the seeding at the max";
    EXPECT_FLOAT_EQ(view.DurationDeathAnimation(), 1.25f) << "the first clip whose name holds \"death\"";
    EXPECT_TRUE(view.HasInit());
    ASSERT_NE(view.Entity(), nullptr);
    EXPECT_EQ(view.Entity()->characterView().CharacterView.Get(), &view);
    EXPECT_EQ(HelperOf(view)->initializeCalls, 1);
    EXPECT_EQ(HelperOf(view)->Animator(), view.Animator());
    journal.clear();
    // The event passes from the relay to AttackEventFromAnimation, which only notes it here
    // because runsAttackCycle is false. Without the view's subscription the journal would stay
    // empty.
    HelperOf(view)->FireAttackEvent();
    EXPECT_THAT(journal, ElementsAre("attack event")) << "the animator's attack events reach the attack cycle";
}

TEST_F(CharacterViewFixture, EveryAnimatorUnderTheUnitGetsOneRelayInactiveOnesIncluded) {
    TestCharacterView &view = MakeUnit("Knight");
    // This object has an animator but no relay, and it is switched off. A search limited to active
    // objects, or one that expects the relay to be there already, would end with one helper
    // instead of two.
    engine::SceneObject &spare = scenes->CreateObject("Spare Model");
    spare.GetTransform().SetParent(&view.GetTransform(), false);
    spare.AddComponent<engine::Animator>().SetController(&controller);
    spare.SetActive(false);
    Inject(view);
    ASSERT_EQ(view.AnimationHelpers().size(), 2u);
    EXPECT_NE(spare.GetComponent<game::AnimationHelper>(), nullptr) << "added where the object had none";
    EXPECT_EQ(spare.GetComponents<game::AnimationHelper>().size(), 1u);
    EXPECT_EQ(view.AnimationHelpers()[0].Get(), HelperOf(view)) << "the first animator's relay comes first";
}

TEST_F(CharacterViewFixture, AGraphWithoutBotSleepIsSeededWithoutItAndSilently) {
    // Added before the unit is created, because the graph is looked up by its path then. The
    // file's name carries the extension, while the unit's option names the same graph without it.
    files.Add("Behaviours/NoSleep.json", TestGraph(false));
    engine::LogCapture log;
    UnitOptions options;
    options.graph = "Behaviours/NoSleep";
    TestCharacterView &view = Unit("Bot", options);
    // A graph may leave this variable out without an error. That is not so for the others: a
    // missing "HealAmount" is logged, as the bad input rows at the end show.
    EXPECT_FALSE(view.Blackboard()->Declares("BotDurationSleep"));
    EXPECT_FLOAT_EQ(Var(view, "MaxHealth"), 80.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// One row with its expected results, for a unit whose definition gives 80 health and 12 damage;
// levelIndex picks the multiplier from the table of three.
struct MultiplierCase {
    const char *name;
    bool isEnemy;
    int levelIndex;
    float health;
    float damage;
};
void PrintTo(const MultiplierCase &row, std::ostream *out) {
    *out << row.name;
}

class EnemyMultiplier : public CharacterViewFixture, public ::testing::WithParamInterface<MultiplierCase> {};

// Islands: level 0 multiplies by 1.5, level 1 stores 0, level 2 stores -1.
TEST_P(EnemyMultiplier, ScalesOnlyEnemiesByTheirLevelsRow) {
    // The first list scales the health, the second the damage. Level 0 gives 80 * 1.5 = 120 and 12
    // * 1.5 = 18. A stored 0 or -1 is not used as a multiplier, and index 3 has no row, so in
    // those cases an enemy keeps 80 and 12.
    Islands({1.5f, 0.0f, -1.0f}, {1.5f, 0.0f, -1.0f});
    sceneController.currentLevelIndex = GetParam().levelIndex;
    UnitOptions options;
    options.isEnemy = GetParam().isEnemy;
    TestCharacterView &view = Unit("Unit", options);
    EXPECT_FLOAT_EQ(Var(view, "MaxHealth"), GetParam().health);
    EXPECT_FLOAT_EQ(view.Health.Value(), GetParam().health);
    // The damage multiplier is applied when the value is asked for, while the health is already
    // stored scaled. Code that reads "DamageCharacters" straight from the blackboard therefore
    // gets the unscaled 12, even for an enemy.
    EXPECT_FLOAT_EQ(view.GetDamageCharactersValue(), GetParam().damage);
    EXPECT_FLOAT_EQ(Var(view, "DamageCharacters"), 12.0f) << "the blackboard keeps the plain damage";
}

// The row's name becomes part of the test's name, so GoogleTest needs it to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, EnemyMultiplier,
                         ::testing::Values(MultiplierCase{"EnemyOneAndAHalf", true, 0, 120.0f, 18.0f},
                                           MultiplierCase{"EnemyStoredZero", true, 1, 80.0f, 12.0f},
                                           MultiplierCase{"EnemyStoredNegative", true, 2, 80.0f, 12.0f},
                                           MultiplierCase{"EnemyPastTheTable", true, 3, 80.0f, 12.0f},
                                           MultiplierCase{"PlayerUnitNever", false, 0, 80.0f, 12.0f}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- health ----

TEST_F(CharacterViewFixture, InvulnerableHealthIsWrittenBackUntilTheUnscaledTimeIsOver) {
    TestCharacterView &view = Unit("Knight");
    // At time scale 0 only unscaled time moves, so the state would never end if it were counted in
    // scaled time.
    time.SetTimeScale(0.0f);
    view.SetInvulnerabilityDamage();
    view.ApplyDamage(game::DamageData{30.0f, nullptr});
    Step(); // the graph takes the hit, lowers its health and calls SetHealth
    EXPECT_FLOAT_EQ(view.Health.Value(), 80.0f);
    EXPECT_FLOAT_EQ(Var(view, "CurrentHealth"), 80.0f) << "the graph's decrease is undone";
    StepSeconds(2.0);
    EXPECT_FALSE(view.IsInInvulnerabilityDamageState()) << "unscaled time runs at time scale 0";
    time.SetTimeScale(1.0f);
    // The same hit of 30 now gets through, 80 - 30 = 50, which shows that the state kept the
    // health before and not the size of the hit.
    view.ApplyDamage(game::DamageData{30.0f, nullptr});
    Step();
    EXPECT_FLOAT_EQ(view.Health.Value(), 50.0f);
    EXPECT_FLOAT_EQ(Var(view, "CurrentHealth"), 50.0f);
    // "Health" and "CurrentHealth" are two copies of one value, so RestoreHp has to write both. If
    // only the view's copy rose, the graph would go on from 50 at the next hit.
    view.RestoreHp();
    EXPECT_FLOAT_EQ(view.Health.Value(), 80.0f);
    EXPECT_FLOAT_EQ(Var(view, "CurrentHealth"), 80.0f);
}

// ---- damage and death ----

TEST_F(CharacterViewFixture, ApplyDamageRaisesTheEventsInOrderAndLeavesTheHealthToTheGraph) {
    TestCharacterView &view = Unit("Knight");
    engine::SceneObject &feedbackObject = scenes->CreateObject("HitFeedback");
    view.feedbackDamage = &feedbackObject.AddComponent<engine::FeedbackPlayer>();
    TestCharacterView &attacker = Unit("Raider");
    // The subscriber looks at the blackboard during the event, so " after Damaging" appears only
    // if the attacker was written before OnDamage was raised.
    view.OnDamage()
        .Subscribe([&](const game::DamageData &hit) {
            journal.push_back(
                "OnDamage " + std::to_string(static_cast<int>(hit.Damage)) +
                (view.Blackboard()->Get<game::CharacterView *>("Damaging") == &attacker ? " after Damaging" : ""));
        })
        .AddTo(taps);
    journal.clear();
    view.ApplyDamage(game::DamageData{25.0f, &attacker});
    EXPECT_THAT(journal,
                ElementsAre("OnDamage 25 after Damaging", "SignalPlaySoundFx", "SignalPlayFeedback HitFeedback"));
    EXPECT_EQ(view.Damaging(), &attacker);
    EXPECT_FLOAT_EQ(view.Health.Value(), 80.0f) << "ApplyDamage itself lowers nothing";
    // The graph takes the event in this frame, lowers its variable to 80 - 25 = 55 and hands the
    // result back through SetHealth.
    Step();
    EXPECT_FLOAT_EQ(view.Health.Value(), 55.0f) << "the graph took the Damage event";
    EXPECT_EQ(view.Blackboard()->Get<game::CharacterView *>("PriorityTarget"), &attacker)
        << "the DamagingEvent reached the graph with the attacker";

    journal.clear();
    view.ApplyDamage(game::DamageData{5.0f, nullptr});
    EXPECT_EQ(view.Damaging(), &attacker) << "a hit without a character attacker keeps the last one";
    view.RaiseFriendAttacked(attacker);
    Step();
    EXPECT_EQ(view.Blackboard()->Get<game::CharacterView *>("FriendDamaging"), &attacker)
        << "the template's FriendAttacked event names the graph event";
}

TEST_F(CharacterViewFixture, DeathSelfFlagsTheNextDeathOnlyAndTheGraphCallsIt) {
    TestCharacterView &view = Unit("Knight");
    journal.clear();
    // The sound and the feedback come at once, but the death is left to the graph, so its signal
    // appears only after Step. No name follows SignalPlayFeedback because this unit has no
    // feedback player set.
    view.DeathSelf();
    EXPECT_THAT(journal, ElementsAre("SignalPlaySoundFx", "SignalPlayFeedback"));
    journal.clear();
    Step();
    EXPECT_THAT(journal, ElementsAre("SignalCharacterDeath self", "SignalSaveGame"));
    EXPECT_TRUE(view.IsDeath());

    // A respawn clears the flag and refills the health; the next death is no self death.
    view.Blackboard()->Set<bool>("IsDeath", false);
    // Brings the health back to 80, so the hit of 200 takes it to zero anew and the graph calls
    // Death a second time.
    view.RestoreHp();
    view.ApplyDamage(game::DamageData{200.0f, nullptr});
    // Cleared after ApplyDamage, whose own sound and feedback signals would otherwise stand in
    // front of the death.
    journal.clear();
    Step();
    EXPECT_THAT(journal, ElementsAre("SignalCharacterDeath", "SignalSaveGame"));
}

TEST_F(CharacterViewFixture, TheLeadersDeathFirstHidesTheStackIndicatorAndPlaysItsFeedback) {
    UnitOptions options;
    options.isLeader = true;
    TestCharacterView &leader = Unit("Leader", options);
    engine::SceneObject &feedbackObject = scenes->CreateObject("DeathFeedback");
    leader.feedbackDeath = &feedbackObject.AddComponent<engine::FeedbackPlayer>();
    journal.clear();
    // Death is called directly, so no graph step takes part and the order is the view's own: the
    // indicator goes first, the death signal and the save come last.
    leader.Death();
    EXPECT_THAT(journal, ElementsAre("stack indicator hidden", "SignalPlayFeedback DeathFeedback",
                                     "SignalCharacterDeath", "SignalSaveGame"));
    // A soldier without a death feedback shows what remains: no indicator call, and no
    // SignalPlayFeedback at all, not even one without a name.
    TestCharacterView &soldier = Unit("Soldier");
    journal.clear();
    soldier.Death();
    EXPECT_THAT(journal, ElementsAre("SignalCharacterDeath", "SignalSaveGame"));
}

// ---- movement ----

TEST_F(CharacterViewFixture, SetDestinationSendsOnlyNewFarPointsAndForgetsOnANearOne) {
    TestCharacterView &view = Unit("Knight");
    // The near point at 0.5 lies inside this distance and the far one at 5 outside it. The
    // requests are only counted here, so the unit does not move between the calls.
    view.SetStoppingDistance(1.0f);
    const glm::vec3 far(5.0f, 0.0f, 0.0f);
    const glm::vec3 near(0.5f, 0.0f, 0.0f);
    view.SetDestination(far);
    // Around 5.0 neighbouring floats are about 4.8e-7 apart, so adding 1e-6 makes a really
    // different number. The view has to compare with a tolerance; an exact comparison would send a
    // second request.
    view.SetDestination(far + glm::vec3(1e-6f, 0.0f, 0.0f));
    EXPECT_EQ(view.destinationsSent, 1) << "the same point again is no new request";
    view.SetDestination(near);
    EXPECT_EQ(view.destinationsSent, 1) << "within the stopping distance nothing is sent";
    // If the near point had not cleared the memory, the view would take this for a repeat of its
    // last request and send nothing.
    view.SetDestination(far);
    EXPECT_EQ(view.destinationsSent, 2) << "the near point cleared the remembered request";
}

// ---- upgrades ----

TEST_F(CharacterViewFixture, LeaderUpgradesWriteTheirStatsByType) {
    // A fraction on purpose: 7.9 has to become 7, so the value is cut off and not rounded to 8.
    upgrades.overrides[game::EUpgradeSequenceType::MaxStack] = 7.9f;
    upgrades.overrides[game::EUpgradeSequenceType::Health] = 140.0f;
    upgrades.overrides[game::EUpgradeSequenceType::Speed] = 9.0f;
    upgrades.overrides[game::EUpgradeSequenceType::Damage] = 20.0f;
    upgrades.overrides[game::EUpgradeSequenceType::ObjectsDamage] = 6.0f;
    UnitOptions options;
    options.isLeader = true;
    TestCharacterView &leader = Unit("Leader", options);

    leader.ApplyUpgradeSequenceDto({game::EUpgradeSequenceType::MaxStack, 1});
    EXPECT_EQ(leader.MaxStack(), 7);
    EXPECT_EQ(leader.Blackboard()->Get<int>("MaxStack"), 7);
    // Raising the health also fills it up: the maximum and both copies of the current health
    // become 140, not the maximum alone.
    leader.ApplyUpgradeSequenceDto({game::EUpgradeSequenceType::Health, 1});
    EXPECT_FLOAT_EQ(Var(leader, "MaxHealth"), 140.0f);
    EXPECT_FLOAT_EQ(Var(leader, "CurrentHealth"), 140.0f);
    EXPECT_FLOAT_EQ(leader.Health.Value(), 140.0f);
    leader.ApplyUpgradeSequenceDto({game::EUpgradeSequenceType::Speed, 1});
    EXPECT_FLOAT_EQ(Var(leader, "SpeedMove"), 9.0f);
    EXPECT_FLOAT_EQ(leader.Agent()->params.speed, 4.0f) << "the agent keeps its own speed";
    leader.ApplyUpgradeSequenceDto({game::EUpgradeSequenceType::Damage, 1});
    EXPECT_FLOAT_EQ(Var(leader, "DamageCharacters"), 20.0f);
    leader.ApplyUpgradeSequenceDto({game::EUpgradeSequenceType::ObjectsDamage, 1});
    EXPECT_FLOAT_EQ(Var(leader, "DamageObjects"), 6.0f);
    // A type without a stat to write raises an exception instead of being ignored, so a new
    // upgrade type has to be handled in the view as well.
    EXPECT_THROW(leader.ApplyUpgradeSequenceDto({static_cast<game::EUpgradeSequenceType>(9), 1}), std::out_of_range);
}

TEST_F(CharacterViewFixture, TheLeaderAdoptsTheSavedListSoALaterRaiseReachesIt) {
    // Filled before the leader is created, because that is when the list is adopted and its
    // entries are applied. A base of 12 plus 10 for level 1 gives the 22 below.
    upgrades.saved = game::NewList<std::shared_ptr<game::UpgradeSequenceDto>>();
    upgrades.saved->push_back(
        std::make_shared<game::UpgradeSequenceDto>(game::UpgradeSequenceDto{game::EUpgradeSequenceType::Damage, 1}));
    UnitOptions options;
    options.isLeader = true;
    TestCharacterView &leader = Unit("Leader", options);
    TestCharacterView &soldier = Unit("Soldier");
    EXPECT_EQ(leader.UpgradeSequenceDtoList(), upgrades.saved) << "the same list object, not a copy";
    EXPECT_FLOAT_EQ(Var(leader, "DamageCharacters"), 22.0f) << "saved entries are applied at creation";

    // Changes the entry inside the shared list. The leader has to read the level from there when
    // its event comes, 12 + 10 * 2 = 32; a copied list would still hold level 1 and give 22.
    upgrades.saved->front()->Level = 2;
    upgrades.events.OnNext({&soldier, game::EUpgradeSequenceType::Damage});
    EXPECT_FLOAT_EQ(Var(leader, "DamageCharacters"), 22.0f) << "another unit's event changes nothing";
    upgrades.events.OnNext({&leader, game::EUpgradeSequenceType::Damage});
    EXPECT_FLOAT_EQ(Var(leader, "DamageCharacters"), 32.0f);
    EXPECT_EQ(leader.GetUpgradeLevelByType(game::EUpgradeSequenceType::Damage), 2);
    // The saved list has no Speed entry, and the lookup answers 0 for a type it does not find.
    EXPECT_EQ(leader.GetUpgradeLevelByType(game::EUpgradeSequenceType::Speed), 0);
    EXPECT_EQ(soldier.UpgradeSequenceDtoList(), nullptr) << "only the leader holds upgrades";
}

TEST_F(CharacterViewFixture, ANewProfilesLeaderGetsALevelZeroEntryPerSequence) {
    UnitOptions options;
    options.isLeader = true;
    // No saved list is set here, so the entries come from InitUpgradeSequenceDto. Their order is
    // that of the fixture's sequences, and ObjectsDamage has no sequence there, so it gets no
    // entry.
    TestCharacterView &leader = Unit("Leader", options);
    ASSERT_NE(leader.UpgradeSequenceDtoList(), nullptr);
    std::vector<std::pair<game::EUpgradeSequenceType, int32_t>> entries;
    for (const auto &entry : *leader.UpgradeSequenceDtoList())
        entries.emplace_back(entry->Type, entry->Level);
    EXPECT_THAT(entries, ElementsAre(std::pair{game::EUpgradeSequenceType::Damage, 0},
                                     std::pair{game::EUpgradeSequenceType::Health, 0},
                                     std::pair{game::EUpgradeSequenceType::Speed, 0},
                                     std::pair{game::EUpgradeSequenceType::MaxStack, 0}));
}

// ---- hold-to-collect ----

// Finds its hold-to-collect process like a collectable does, and loses 5 health per hit.
class TestResource final : public game::CollectedResource,
                           public game::ISceneSide<game::InteractiveObjectExtendProcess> {
public:
    game::InteractiveObjectExtendProcess *process = nullptr;
    std::vector<float> hits;
    std::vector<float> hitTimes;
    const engine::Time *clock = nullptr;
    game::InteractiveObjectExtendProcess *SceneSideOf() const override { return process; }
    void ApplyDamage(float damage, game::CharacterView *) override {
        hits.push_back(damage);
        // Unscaled, because hit times are compared while the time scale is 0. The clock pointer
        // has to be set before the first hit.
        hitTimes.push_back(static_cast<float>(clock->UnscaledTime()));
        _currentHealth -= damage;
    }
    void SetHealth(float value) { _currentHealth = value; }
    void Create() { OnCreate(); }
};

class HoldToCollect : public CharacterViewFixture {
protected:
    TestResource &Resource(bool withProcess, float health) {
        engine::SceneObject &object = scenes->CreateObject("Tree");
        auto &resource = object.AddComponent<TestResource>();
        if (withProcess) {
            auto &process = object.AddComponent<game::InteractiveObjectExtendProcess>();
            // In seconds. Together with the start clip of 0.5 s this gives one hit every 2.5 s.
            process.processDuration = 2.0f;
            process.startCharacterTrigger = "collectStart";
            process.startCharacterAnimationClip = "collect start";
            process.idleCharacterTrigger = "collectIdle";
            process.endCharacterTrigger = "collectEnd";
            process.endCharacterAnimationClip = "Collect End";
            resource.process = &process;
        }
        resource.clock = &time;
        resource.Create();
        // Set after Create, so the amount the test asked for stands whatever OnCreate does to the
        // health.
        resource.SetHealth(health);
        return resource;
    }
    TestCharacterView &Leader() {
        UnitOptions options;
        options.isLeader = true;
        return Unit("Leader", options);
    }
};

TEST_F(HoldToCollect, HitsAfterTheStartClipAndTheProcessRepeatsThenEndsAndRearmsTheAutoHide) {
    TestCharacterView &leader = Leader();
    TestResource &tree = Resource(true, 12.0f);
    // With the time scale at 0, any step that waited in scaled time would hang, so this run shows
    // that the clips and the process count unscaled time.
    time.SetTimeScale(0.0f);
    const double start = time.UnscaledTime();
    journal.clear();
    leader.TryCollectResources(tree, false);
    EXPECT_THAT(journal, ElementsAre("move blocked"));
    EXPECT_EQ(leader.Animator()->LastTrigger(), "collectStart");
    // Asked while the process runs, so it must not reach BeginAttack, which would add "attack
    // attack" to the journal. The same call at the end of the test does reach it.
    leader.SetAnimationTrigger("attack");
    // Hits fall near 2.5, 5.0 and 7.5 s and take the health from 12 to 7, 2 and -3. So 8 s covers
    // the third hit, which ends the collecting, but stops before the end clip is over.
    StepSeconds(8.0);
    ASSERT_EQ(tree.hits.size(), 3u) << "12 health takes three hits of 5";
    EXPECT_FLOAT_EQ(tree.hits[0], 5.0f) << "the hit is \"DamageObjects\"";
    EXPECT_NEAR(tree.hitTimes[0] - start, 2.5, 0.13) << "start clip 0.5 s, then the 2 s process";
    // The tolerance is twice that of the first hit, because each cycle ends on a whole frame and
    // the small delays add up.
    EXPECT_NEAR(tree.hitTimes[1] - start, 5.0, 0.26) << "a repeat has no move block";
    EXPECT_EQ(leader.Animator()->LastTrigger(), "collectEnd");
    EXPECT_TRUE(leader.HasCollectProcess()) << "kept until the end clip is over";
    StepSeconds(1.0);
    EXPECT_FALSE(leader.HasCollectProcess());
    EXPECT_THAT(journal, ElementsAre("move blocked", "move released", "auto-hide armed"))
        << "the attack asked meanwhile was ignored; the block came at the first start only";
    leader.SetAnimationTrigger("attack");
    EXPECT_EQ(journal.back(), "attack attack");
}

TEST_F(HoldToCollect, TheLeadersJoystickEndsItAtOnce) {
    TestCharacterView &leader = Leader();
    TestResource &tree = Resource(true, 12.0f);
    leader.TryCollectResources(tree, false);
    // After 1 s the start clip is over and the process is 0.5 s into its 2 s, so the joystick
    // interrupts it before the first hit, due at 2.5 s.
    StepSeconds(1.0);
    input.input = {1.0f, 0.0f, 0.0f};
    Step();
    EXPECT_EQ(leader.Animator()->LastTrigger(), "collectEnd");
    // Runs to about 4 s, well past 2.5 s, when the hit would have fallen had the process gone on.
    StepSeconds(3.0);
    EXPECT_TRUE(tree.hits.empty()) << "the paused process never hits";
}

TEST_F(HoldToCollect, AHarvestersFullStackEndsIt) {
    // Set before the injection, since it becomes the unit's stack limit. With a limit of 0 an
    // empty stack already counts as full.
    data.maxStack = 0; // no room at all
    TestCharacterView &bot = MakeUnit("Harvester");
    // Added before Inject, because the entity gets its harvest part during the setup. The ASSERT
    // below makes sure of it, since the full stack is expected to end the process for a harvester.
    static_cast<engine::Component &>(bot).GameObject().AddComponent<game::CcResourceHarvest>();
    Inject(bot);
    ASSERT_TRUE(bot.Entity()->hasCharacterResourceHarvest());
    TestResource &tree = Resource(true, 12.0f);
    bot.TryCollectResources(tree, false);
    Step();
    EXPECT_EQ(bot.Animator()->LastTrigger(), "collectEnd") << "its stack is full from the start";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "move blocked"), 0) << "only the leader's stick is blocked";
}

TEST_F(HoldToCollect, WithoutAProcessTheResourceIsAttackedDirectly) {
    TestCharacterView &leader = Leader();
    TestResource &rock = Resource(false, 12.0f);
    journal.clear();
    leader.TryCollectResources(rock, false);
    EXPECT_THAT(journal, ElementsAre("attack resource"));
    EXPECT_FALSE(leader.HasCollectProcess());
}

// ---- presentation ----

TEST_F(CharacterViewFixture, TheVictoryLoopSetsItsTriggerAgainAfterTheClipAndAPause) {
    TestCharacterView &view = Unit("Knight");
    // A fixed seed makes the random pause the same on each run.
    engine::Random::Seed(4);
    time.SetTimeScale(0.0f);
    view.PlayVictoryAnimationLoop();
    EXPECT_EQ(view.Animator()->LastTrigger(), "victory");
    // The clip is 1 s, the pause 0.2 to 0.5 s: the next trigger comes within 1.2 to 1.5 s, unscaled.
    view.HighlightOn();
    // The highlight has replaced the last trigger, so "victory" can come back only through a new
    // pass of the loop. 1.125 s is before the earliest moment, 1.2 s; another 0.5 s makes 1.625 s,
    // past the latest, 1.5 s.
    StepSeconds(1.125);
    EXPECT_EQ(view.Animator()->LastTrigger(), "unitHighlightOn") << "not before the clip and the shortest pause";
    StepSeconds(0.5);
    EXPECT_EQ(view.Animator()->LastTrigger(), "victory");
}

TEST_F(CharacterViewFixture, IdentityReadsTagLayerGuidAndCaption) {
    UnitOptions leaderOptions;
    leaderOptions.isLeader = true;
    TestCharacterView &leader = Unit("Leader", leaderOptions);
    UnitOptions enemyOptions;
    enemyOptions.isEnemy = true;
    enemyOptions.withGuid = false;
    TestCharacterView &enemy = Unit("Raider", enemyOptions);
    EXPECT_TRUE(leader.IsMainPlayer());
    EXPECT_FALSE(leader.IsEnemy());
    EXPECT_TRUE(enemy.IsEnemy());
    EXPECT_FALSE(enemy.IsMainPlayer());
    EXPECT_EQ(leader.Guid(), "guid-Leader");
    // The id comes from the definition and not from the object, which is called "Leader". The
    // caption's key is built from that id, and the "text:" in front is the mark of the
    // localization double.
    EXPECT_EQ(leader.CharacterDataId(), "Knight");
    EXPECT_EQ(leader.GetCaptionLocalize(), "text:character_caption_Knight");
    EXPECT_FLOAT_EQ(leader.GetTargetPoint().y, 1.5f);
    EXPECT_FLOAT_EQ(enemy.GetTargetPoint().y, 1.0f);
    // Started this late so that the capture holds the lines of the Guid call. A unit without a
    // guid answers with an empty string and a log line that names the object.
    engine::LogCapture log;
    EXPECT_EQ(enemy.Guid(), "");
    EXPECT_TRUE(log.Contains("not found guid for Raider"));
}

TEST_F(CharacterViewFixture, AdsAndHighlightGoThroughTheBusAndTheFirstAnimator) {
    TestCharacterView &view = Unit("Knight");
    journal.clear();
    view.ShowAd();
    view.ShowAdStartRestoreHp();
    EXPECT_THAT(journal, ElementsAre("SignalShowInterstitial ad_interstitial_resource_converted",
                                     "SignalShowInterstitial ad_interstitial_heal_after_combat"));
    view.HighlightOn();
    EXPECT_TRUE(view.IsHighlight());
    EXPECT_EQ(view.Animator()->LastTrigger(), "unitHighlightOn");
    view.HighlightOff();
    EXPECT_FALSE(view.IsHighlight());
    EXPECT_EQ(view.Animator()->LastTrigger(), "unitHighlightOff");
}

// ---- weapons, towers, the forge, effects ----

TEST_F(CharacterViewFixture, TheDefaultWeaponIsTakenInHandAndHiddenAtOnce) {
    TestCharacterView &view = MakeUnit("Woodcutter");
    engine::SceneObject &object = static_cast<engine::Component &>(view).GameObject();
    auto &selector = object.AddComponent<game::CcWeaponSelector>();
    game::WeaponData axe;
    axe.SetIdentity("Game/Weapons/Axe", "Axe");
    selector.weaponSelectorData.push_back({&axe, &object.GetTransform(), true});
    journal.clear();
    Inject(view);
    EXPECT_TRUE(view.Entity()->hasCharacterWeaponSelect());
    ASSERT_NE(selector.CurrentWeapon(), nullptr);
    EXPECT_EQ(selector.CurrentWeapon()->GameObject().Name(), "Axe") << "a row without a model gets an empty one";
    EXPECT_EQ(view.LastCurrentWeapon(), selector.CurrentWeapon());
    // "auto-hide now" stands for CheckAutoHide(false), so the weapon is put away without a wait;
    // the other form would read "auto-hide armed".
    EXPECT_THAT(journal, ElementsAre("auto-hide now"));
}

TEST_F(CharacterViewFixture, ATowerGuardCanAlwaysBeAttacked) {
    TestCharacterView &view = Unit("Guard");
    // For an ordinary unit the flag decides. A building target overrides it for as long as the
    // building exists, without changing the call made here.
    view.SetCanBeAttacked(false);
    EXPECT_FALSE(view.CanBeAttacked());
    engine::SceneObject &tower = scenes->CreateObject("Tower");
    view.SetOcBuildingTarget(&tower.AddComponent<game::OcBuildingTarget>());
    EXPECT_TRUE(view.IsTowerCharacter());
    EXPECT_TRUE(view.CanBeAttacked());
    // The destruction is finished by a frame, so Step has to run before the view can find its
    // tower gone.
    engine::Destroy(tower);
    Step();
    EXPECT_FALSE(view.IsTowerCharacter()) << "a destroyed tower is no tower";
}

TEST_F(CharacterViewFixture, TheForgeMultipliesTheDamageByItsStep) {
    game::CharacterUpgradeData forge;
    forge.SetIdentity("Game/Characters/KnightUpgrades", "KnightUpgrades");
    // Step 0 carries the factor 1.5, so UpgradeDamage(0) turns the 12 of the definition into 12 *
    // 1.5 = 18. SetDamageObjects further down takes no factor and writes its 9 as given.
    forge.SetResourceLevels({{0, game::CharacterUpgradeParameters{nullptr, 1.5f}}});
    data.upgradeData = &forge;
    TestCharacterView &view = Unit("Knight");
    view.UpgradeDamage(0);
    EXPECT_FLOAT_EQ(Var(view, "DamageCharacters"), 18.0f);
    view.SetDamageObjects(9.0f);
    EXPECT_FLOAT_EQ(Var(view, "DamageObjects"), 9.0f);
}

TEST_F(CharacterViewFixture, DeathAndRestoreShowTheirEffects) {
    const engine::Template &death = EffectTemplate("DeathPuff");
    const engine::Template &heal = EffectTemplate("HealGlow");
    data.deathVfx = &death;
    data.restoreHpVfx = &heal;
    TestCharacterView &view = Unit("Knight");
    view.Death();
    EXPECT_EQ(HelperOf(view)->requests, std::vector<std::string>{"VfxPointDeath, true"});
    view.RestoreHp();
    // The death effect left a request at the animation helper, but this one is looked for among
    // the unit's own children. A spawned copy carries the template's name with "(Clone)" behind
    // it.
    bool hasGlow = false;
    for (int i = 0; i < view.GetTransform().ChildCount(); ++i)
        hasGlow = hasGlow || view.GetTransform().GetChild(i).GameObject().Name() == "HealGlow(Clone)";
    EXPECT_TRUE(hasGlow) << "the restore effect is spawned under the unit";
}

TEST_F(CharacterViewFixture, IndicatorsAppearAroundTheirAnchorWithinTheRadius) {
    TestCharacterView &view = Unit("Knight");
    engine::SceneObject &anchor = scenes->CreateObject("Head");
    anchor.GetTransform().SetPosition({2.0f, 3.0f, 4.0f});
    view.indicatorSpawnPoint = &anchor.GetTransform();
    view.indicatorRandomOffsetRadius = 0.5f;
    engine::Random::Seed(9);
    float farthest = 0.0f;
    // If the points spread evenly over the disc, the ring beyond 0.4 holds 1 - 0.16 / 0.25 = 36%
    // of it, so 200 draws reach it with near certainty. Points crowded at the centre could fail
    // the last check.
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 point = view.GetIndicatorSpawnPoint();
        ASSERT_FLOAT_EQ(point.y, 3.0f) << "the offset is horizontal";
        const float distance = glm::length(glm::vec2(point.x - 2.0f, point.z - 4.0f));
        ASSERT_LT(distance, 0.5f);
        farthest = std::max(farthest, distance);
    }
    EXPECT_GT(farthest, 0.4f) << "the whole disc is used";
    view.indicatorSpawnPoint.Reset();
    view.indicatorRandomOffsetRadius = 0.0f;
    EXPECT_EQ(view.GetIndicatorSpawnPoint(), view.GetTransform().Position()) << "the unit itself without an anchor";
}

// ---- the shield ----

TEST_F(CharacterViewFixture, AShieldStillServingTheUnitGoesBackToItsPoolWhenTheStateEnds) {
    const engine::Template &shield = EffectTemplate("Shield");
    // The pool owns a single copy, so the second unit has to get the very object the first one
    // used. The items are set before Initialize, which prepares the pool from them.
    config.SetOwnedPoolItems({game::PoolItem{&shield, 1}});
    pools->Initialize();
    data.shieldVfx = &shield;
    TestCharacterView &view = Unit("Knight");
    view.SetInvulnerabilityDamage();
    ASSERT_EQ(HelperOf(view)->requests, std::vector<std::string>{"ShieldSpawnRoot, false"});
    engine::SceneObject *copy = HelperOf(view)->GameObject().GetTransform().ChildCount() > 0
                                    ? &HelperOf(view)->GameObject().GetTransform().GetChild(0).GameObject()
                                    : nullptr;
    ASSERT_NE(copy, nullptr);
    // The state is over within 2 s, well before the pool's own return after 5 s, so it has to be
    // the view that gives the copy back.
    StepSeconds(2.0);
    EXPECT_FALSE(view.IsInInvulnerabilityDamageState());
    EXPECT_FALSE(copy->ActiveSelf()) << "returned to the pool at the end of the state";
    EXPECT_EQ(copy->GetTransform().Parent(), gameSceneConfig->poolRoot.Get());

    // Lent again to another unit for 6 s: the first lending's timed return
    // (due 5 s after it began) must not take the copy away from it.
    Settings(R"({"invulnerabilityDamageTime": 6})");
    TestCharacterView &other = Unit("Other");
    other.SetInvulnerabilityDamage();
    EXPECT_TRUE(copy->ActiveSelf()) << "the pool's one copy serves the other unit";
    // The second lending began at 2 s, so this runs to 5.5 s: past the 5 s when the first lending
    // was due back, but before the second one's own return at 7 s.
    StepSeconds(3.5);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_TRUE(copy->GetTransform().IsChildOf(other.GetTransform())) << "still the other unit's";
}

TEST_F(CharacterViewFixture, AShieldThePoolTookBackIsLeftAlone) {
    const engine::Template &shield = EffectTemplate("Shield");
    config.SetOwnedPoolItems({game::PoolItem{&shield, 1}});
    pools->Initialize();
    data.shieldVfx = &shield;
    // Here the state lasts 6 s and outlives the lending of 5 s, the reverse of the test above: the
    // pool takes the shield back while the first unit is still invulnerable.
    Settings(R"({"invulnerabilityDamageTime": 6})");
    TestCharacterView &first = Unit("First");
    first.SetInvulnerabilityDamage();
    StepSeconds(5.25); // the pool takes its copy back after 5 s
    TestCharacterView &second = Unit("Second");
    second.SetInvulnerabilityDamage();
    engine::SceneObject &copy = second.AnimationHelpers()[0]->GameObject().GetTransform().GetChild(0).GameObject();
    // Runs to 6.25 s. When the first unit's state ends at 6 s, its old shield has been serving the
    // second unit since 5.25 s, so the view has to notice that the copy is no longer its own
    // before giving anything back.
    StepSeconds(1.0); // the first unit's state ends at 6 s
    EXPECT_FALSE(first.IsInInvulnerabilityDamageState());
    EXPECT_TRUE(copy.ActiveSelf()) << "the copy now serving the second unit was not given back";
    EXPECT_FALSE(copy.IsDestroyPending());
}

// ---- bad input ----

struct BadUnitCase {
    const char *name;
    bool withGraph;
    bool withAnimator;
    bool withData;
    const char *dropVariable;
    const char *line; // the one error line, naming the object or the graph
};
void PrintTo(const BadUnitCase &row, std::ostream *out) {
    *out << row.name;
}

class BadUnit : public CharacterViewFixture, public ::testing::WithParamInterface<BadUnitCase> {};

TEST_P(BadUnit, LogsOneLineAndSetsUpWhatItCan) {
    const BadUnitCase &row = GetParam();
    UnitOptions options;
    options.withGraph = row.withGraph;
    options.withAnimator = row.withAnimator;
    if (row.dropVariable[0] != '\0') {
        // The incomplete graph goes into a file of its own and is added before MakeUnit, so the
        // unit finds it under the path in its options.
        files.Add("Behaviours/Short.json", TestGraph(true, row.dropVariable));
        options.graph = "Behaviours/Short";
    }
    TestCharacterView &view = MakeUnit("Broken", options);
    // Taken away between MakeUnit and Inject, since the injection is when the view reads its
    // definition.
    if (!row.withData)
        view.characterData = nullptr;
    engine::LogCapture log;
    Inject(view);
    // Exactly one line: the missing part is reported once, and the later steps that would need it
    // have to pass over it without logging again.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(row.line)) << row.line;
    EXPECT_NE(view.Entity(), nullptr) << "the unit still joins the entity world";
    // The health is 80 even without a graph or an animator, so it cannot depend on the blackboard.
    // Without a definition it stays at 0.
    EXPECT_FLOAT_EQ(view.Health.Value(), row.withData ? 80.0f : 0.0f) << "its health comes from the definition";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BadUnit,
    ::testing::Values(BadUnitCase{"NoGraphOwner", false, true, true, "", "no behaviour graph owner on Broken"},
                      BadUnitCase{"NoAnimator", true, false, true, "", "no animator under Broken"},
                      BadUnitCase{"NoDefinition", true, true, false, "", "no character definition on Broken"},
                      BadUnitCase{"GraphLacksAVariable", true, true, true, "HealAmount", "HealAmount"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace character_test
