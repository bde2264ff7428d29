// The character registry: level start, the bot queue, the forced removal of
// enemies, deaths in their order, the battle outcome, friend help, the level
// record, the leader, battle activation and the victory loop.

#include "RegistryFixture.h"

#include "game/characters/EFriendHelpMode.h"
#include "game/characters/attack/MeleeAttackSettings.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/config/currencies/LootData.h"
#include "game/core/ecs/ObjectComponent.h"
#include "game/core/save/JsonSerializerSettings.h"
#include "game/core/save/SaveRecordJson.h"

#include "engine/anim/Animator.h"
#include "engine/behaviour/GraphOwner.h"
#include "engine/nav/NavAgent.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace registry_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A character component of a worker bot.
class TestBotComponent final : public game::ObjectComponent {};

// The journal without the hit sounds and feedbacks every hit brings.
std::vector<std::string> Events(const Journal &journal) {
    // Order is kept, so the tests can compare the whole sequence of events exactly. Lines are
    // dropped by their prefix, whatever follows the signal's name.
    std::vector<std::string> events;
    for (const std::string &line : journal) {
        if (line.rfind("SignalPlaySoundFx", 0) != 0 && line.rfind("SignalPlayFeedback", 0) != 0)
            events.push_back(line);
    }
    return events;
}

// The cast names the base class, so the accessor called is the one of Component, whatever the view
// itself declares.
engine::SceneObject &ObjectOf(game::CharacterView &view) {
    return static_cast<engine::Component &>(view).GameObject();
}

// The base of the fixtures further down. It gives the shared definition a reward and the animator
// the parameter that the victory loop resets.
class CharactersControllerTest : public RegistryFixture {
protected:
    CharactersControllerTest() {
        controller.AddParameter({"CurrentNormalizedSpeed", engine::AnimatorParameterType::Float, 0.0f});
        // An amount of 5 with stacking on is what the journal later shows as "drop Gold : 5 max 10
        // stacked".
        reward = std::make_shared<game::CurrencyAmount>(gold, 5);
        data.rewardOnDeath = reward;
        data.shouldUseStack = true;
    }
    // The usual level, started.
    SceneUnits Start(bool withCaptureZone = true) {
        // The scene must stand before the registry starts the level, as the start is what sorts
        // the units onto their sides. Tests that have to change a unit or subscribe before the
        // start go through these three calls themselves.
        SceneUnits units = BuildLevel(withCaptureZone);
        NewRegistry();
        StartLevel();
        journal.clear();
        return units;
    }
    // Writes the registry's own death stream into the same journal as the bus signals, so that
    // their order relative to one another can be checked. It subscribes to the current registry
    // and must therefore be called after one has been made.
    void NoteDeathStream() {
        Registry()
            .OnDeathCharacter()
            .Subscribe([this](game::CharacterView *view) { journal.push_back("death stream " + view->Name()); })
            .AddTo(taps);
    }
    game::CurrencyAmountPtr reward;
};

// ---- level start ----

TEST_F(CharactersControllerTest, LevelStartBringsTheLeaderFirstThenTheSceneUnitsOntoTheirSides) {
    SceneUnits units = BuildLevel();
    NewRegistry();
    std::vector<std::string> created;
    // Subscribed before the start, because the units are announced during it.
    Registry().OnCreateCharacter().Subscribe([&](game::CharacterView *view) { created.push_back(view->Name()); });
    StartLevel();

    // The enemies come as Far, Near, Mid, which is neither by name nor by distance: without a
    // forced removal the start keeps the scene's order.
    EXPECT_THAT(created, ElementsAre("Leader", "Soldier A", "Soldier B", "Enemy Far", "Enemy Near", "Enemy Mid"));
    EXPECT_THAT(Names(Registry().Players()), ElementsAre("Leader", "Soldier A", "Soldier B"));
    EXPECT_THAT(Names(Registry().Enemies()), ElementsAre("Enemy Far", "Enemy Near", "Enemy Mid"));
    // The argument is the side of the one who asks, not the side returned: true, for an enemy,
    // yields the player's units.
    EXPECT_THAT(Registry().GetTargets(true), ElementsAre(units.leader, units.soldierA, units.soldierB))
        << "an enemy fights the player side";
    EXPECT_THAT(Registry().GetTargets(false), ElementsAre(units.enemyFar, units.enemyNear, units.enemyMid));
    // The leader is a unit of his side but no damage target of the enemies.
    std::vector<game::ITargetDamage *> playerTargets = Registry().GetTargetsDamage(true);
    EXPECT_THAT(playerTargets, ElementsAre(units.soldierA, units.soldierB));
    EXPECT_THAT(Registry().GetTargetsDamage(false), ElementsAre(units.enemyFar, units.enemyNear, units.enemyMid));

    EXPECT_EQ(Registry().PlayerMain(), units.leader);
    EXPECT_EQ(Registry().PlayerMainTransform(), &units.leader->GetTransform());
    // The spawn point keeps the height of 0 he was placed at, while his transform has been lifted
    // onto the mesh. A respawn later starts from this stored point.
    EXPECT_EQ(Registry().GetPlayerMainSpawnPoint(), glm::vec3(0.0f, 0.0f, -3.0f)) << "where he stood, before the snap";
    EXPECT_GT(units.leader->GetTransform().Position().y, 0.0f) << "put onto the mesh";
    // Player units follow the leader; enemies have none.
    EXPECT_EQ(units.soldierA->Blackboard()->Get<engine::Transform *>("Leader"), &units.leader->GetTransform());
    EXPECT_EQ(units.enemyNear->Blackboard()->Get<engine::Transform *>("Leader"), nullptr);
    for (TestCharacterView *view : {units.leader, units.soldierA, units.enemyMid})
        EXPECT_TRUE(view->GraphOwner()->IsRunning()) << view->Name();
    EXPECT_EQ(Registry().LeaderSquadFormation(), nullptr) << "the main level has no leader formation";
    EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(CharactersControllerTest, InactiveUnitsAndUnitsWithACharacterComponentStartOnNoSide) {
    SceneUnits units = BuildLevel();
    // Both changes are made before the start, since that is when the side of a unit is decided.
    ObjectOf(*units.soldierB).SetActive(false);
    ObjectOf(*units.enemyMid).AddComponent<TestBotComponent>();
    NewRegistry();
    std::vector<std::string> created;
    Registry().OnCreateCharacter().Subscribe([&](game::CharacterView *view) { created.push_back(view->Name()); });
    StartLevel();

    EXPECT_TRUE(units.soldierB->HasInit());
    EXPECT_TRUE(units.enemyMid->HasInit());
    // All six are still initialised and announced. What the two lose is their place in the side
    // lists, so a listener to the creation stream must not take an announced unit for a fighting
    // one.
    EXPECT_THAT(created, ElementsAre("Leader", "Soldier A", "Soldier B", "Enemy Far", "Enemy Near", "Enemy Mid"));
    EXPECT_THAT(Names(Registry().Players()), ElementsAre("Leader", "Soldier A"));
    EXPECT_THAT(Names(Registry().Enemies()), ElementsAre("Enemy Far", "Enemy Near"));
}

TEST_F(CharactersControllerTest, TheLeadersStackIsRepublished) {
    SceneUnits units = BuildLevel();
    engine::SceneObject &root = scenes->CreateObject("StackRoot");
    // The stack root hangs under the leader, and the leader must know it before anything is
    // stacked on him.
    root.GetTransform().SetParent(&units.leader->GetTransform(), false);
    units.leader->stackRoot = &root.GetTransform();
    NewRegistry();
    StartLevel();
    std::vector<game::CurrencyAmountPtr> stacked;
    Registry().OnStack().Subscribe([&](const game::CurrencyAmountPtr &amount) { stacked.push_back(amount); });

    game::LootData box;
    engine::SceneObject &object = scenes->CreateObject("Gold item");
    auto &item = object.AddComponent<game::LootAnimation>();
    // Of its services the item gets just the bus and the pools, and the rest are null: stacking it
    // as done here needs no more.
    item.Construct(bus, nullptr, pools.get(), nullptr, nullptr, nullptr, nullptr);
    item.SetData(&box, nullptr);
    item.SetCurrencyAmount(std::make_shared<game::CurrencyAmount>(gold, 3));
    item.SetOwnerCharacterView(units.leader);
    item.SetShouldStack(true);
    // A place is reserved first, then the item is put onto the stack.
    units.leader->ReserveStackPlace(item);
    units.leader->StackLootAnimation(item);

    ASSERT_EQ(stacked.size(), 1u);
    // Pointer equality: the stream hands on the very amount object of the item, not a copy of it.
    EXPECT_EQ(stacked[0], item.GetCurrencyAmount());
    // The amount is counted by currency, so 3 gold leaves wood at 0.
    EXPECT_EQ(Registry().GetStackAmount(*gold), 3);
    EXPECT_EQ(Registry().GetStackAmount(*wood), 0);
}

TEST_F(CharactersControllerTest, OnATravelLevelTheLeaderFormationIsInjectedAtTheLeaderAndMovedToItsStart) {
    // The template has to be there before the level starts, because the start is what creates the
    // formation from it.
    LeaderFormationTemplate();
    SceneUnits units = Start();
    game::LeaderSquadFormation *formation = Registry().LeaderSquadFormation();
    ASSERT_NE(formation, nullptr);
    EXPECT_EQ(formation->CharactersIndicators().size(), 2u) << "injected: its slots are listed";
    // Without a start-battle zone its start search point is where it stands: at the leader.
    const glm::vec3 leader = units.leader->GetTransform().Position();
    // Only x and z are compared, because the heights of the two on the mesh need not agree.
    EXPECT_FLOAT_EQ(formation->GetTransform().Position().x, leader.x);
    EXPECT_FLOAT_EQ(formation->GetTransform().Position().z, leader.z);
    ASSERT_NE(formation->Agent(), nullptr);
    EXPECT_TRUE(formation->Agent()->Enabled()) << "its agent is enabled again";
    EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(CharactersControllerTest, EachUnitGetsItsOwnInjectedCopyOfItsDefinitionsAttackSettings) {
    // Both soldiers share this one definition. If its settings were handed out directly, state
    // kept for one unit would reach the other, so three different pointers are expected: the
    // shared original and two copies.
    data._attackSettings.Reset(std::make_unique<game::MeleeAttackSettings>());
    SceneUnits units = BuildLevel();
    NewRegistry();
    // Cleared right before the start, so that the error check at the end speaks of the start
    // alone.
    log.Clear();
    StartLevel();
    const game::IAttackSettings *shared = data.AttackSettings();
    const game::IAttackSettings *first = units.soldierA->GetAttackSetting();
    const game::IAttackSettings *second = units.soldierB->GetAttackSetting();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, shared);
    EXPECT_NE(second, shared);
    EXPECT_NE(first, second);
    EXPECT_THAT(ErrorLines(), IsEmpty()) << "each copy found the registries of its scope";
}

// ---- the worker-bot queue ----

class CharactersControllerBotQueueTest : public CharactersControllerTest {
protected:
    // The template is registered before the level starts, and the bot is marked as not started, so
    // that starting it is left to the registry. The spawn point lies at height 0, which lets a
    // test tell it from the snapped position.
    CharactersControllerBotQueueTest() {
        UnitOptions bot;
        bot.start = false;
        UnitTemplate("Harvester", Definition("Harvester"), bot);
        engine::SceneObject &point = scenes->CreateObject("Bot Spawn");
        point.GetTransform().SetPosition({2.0f, 0.0f, 2.0f});
        spawnPoint = &point.GetTransform();
        Start();
    }
    // The label tells apart several requests for the same id. The callback notes it with the frame
    // in which the answer came, as in "first @5", and adds "none" when no view was delivered.
    void Request(const std::string &label, const std::string &id = "Harvester") {
        Registry().SpawnCharacterBot(id, *spawnPoint, [this, label](game::CharacterView *view) {
            spawned.push_back(label + (view != nullptr ? "" : " none") + " @" + std::to_string(frame));
            if (view != nullptr)
                bots.push_back(view);
        });
    }
    void StepFrames(int count) {
        for (int i = 0; i < count; ++i) {
            // Counted before the step, so an answer during the first step reads @1, and @0 means
            // it came inside the request itself.
            ++frame;
            Step();
        }
    }
    engine::Transform *spawnPoint = nullptr;
    std::vector<std::string> spawned;
    std::vector<game::CharacterView *> bots;
    int frame = 0; // 0.125 s each
};

TEST_F(CharactersControllerBotQueueTest, ABurstWaitsHalfASecondThenSpawnsOnePerFrameInRequestOrder) {
    Request("first");
    Request("second");
    Request("third");
    // Four frames of 0.125 s make exactly 0.5 s, and the queue is still waiting then. The first
    // bot comes with the fifth frame.
    StepFrames(4);
    EXPECT_THAT(spawned, IsEmpty()) << "nothing within the first half second";
    StepFrames(1);
    ASSERT_THAT(spawned, ElementsAre("first @5"));
    // Asked for at frame 5 with two requests still ahead of it, so it is served at frame 8. A
    // delay of its own would have put it at frame 10 or later.
    Request("fourth"); // joins the running queue without a new delay
    StepFrames(4);
    EXPECT_THAT(spawned, ElementsAre("first @5", "second @6", "third @7", "fourth @8"));
    EXPECT_FALSE(Registry().HasActiveSpawnCharacterBotProcess());

    // This request is made at frame 9. The full wait applies again, so the bot comes five frames
    // later, at 14.
    Request("later"); // the queue ran empty: a new wait
    StepFrames(4);
    EXPECT_EQ(spawned.size(), 4u);
    StepFrames(1);
    EXPECT_EQ(spawned.back(), "later @14");
}

TEST_F(CharactersControllerBotQueueTest, ASpawnedBotIsStartedOnTheMeshOnNoSideWithItsSpawnPointAndANewGuid) {
    Request("bot");
    StepFrames(5);
    ASSERT_EQ(bots.size(), 1u);
    game::CharacterView &bot = *bots[0];
    EXPECT_TRUE(bot.HasInit());
    // The bot is initialised and announced to its requester, yet it takes no part in battle and
    // both side lists stay as they were.
    EXPECT_FALSE(bot.CanBattle());
    EXPECT_THAT(Names(Registry().Players()), ElementsAre("Leader", "Soldier A", "Soldier B"));
    EXPECT_EQ(Registry().Enemies().size(), 3u);
    const std::string &guid = bot.Guid();
    // The usual text form of a GUID: 32 hexadecimal digits and four hyphens make 36 characters.
    EXPECT_EQ(guid.size(), 36u);
    EXPECT_EQ(std::count(guid.begin(), guid.end(), '-'), 4);
    EXPECT_EQ(bot.Blackboard()->Get<glm::vec3>("SpawnPointPosition"), glm::vec3(2.0f, 0.0f, 2.0f))
        << "the spawn point itself, not the snapped one";
    EXPECT_GT(bot.GetTransform().Position().y, 0.0f) << "standing on the mesh";
    EXPECT_TRUE(bot.Agent()->Enabled());
}

TEST_F(CharactersControllerBotQueueTest, AnUnknownIdIsLoggedAnsweredWithNoneAndLaterRequestsAreServed) {
    Request("ghost", "Ghost");
    Request("real");
    // The failed request is answered before the call returns and does not hold up the next one:
    // "real" arrives at frame 5, just as a lone request would.
    EXPECT_THAT(spawned, ElementsAre("ghost none @0")) << "answered at once";
    EXPECT_THAT(ErrorLines(), ElementsAre("SpawnCharacterBot prefab not found id = Ghost"));
    StepFrames(5);
    EXPECT_THAT(spawned, ElementsAre("ghost none @0", "real @5"));
}

TEST_F(CharactersControllerBotQueueTest, TheLevelEndCancelsAWaitingQueue) {
    Request("bot");
    StepFrames(2);
    // Two frames into the wait. The eight that follow pass frame 5, where the bot would have
    // appeared, so a wait that outlived the registry would leave an entry here.
    Registry().Dispose();
    StepFrames(8);
    EXPECT_THAT(spawned, IsEmpty());
    EXPECT_EQ(Registry().SpawnCharacterBotQueueCount(), 0u);
}

// ---- the forced removal of enemies on islands ----

struct ForceRemovalRow {
    std::string name;
    // Goes into the second entry of the removal table, which the test picks by setting the current
    // level index to 1.
    int32_t count;
    bool withCaptureZone;
    std::vector<std::string> enemies; // registered, in order
    // Listed in the order Near, Mid, Far, because the test looks the names up in that order.
    std::vector<std::string> removed;
};

// GoogleTest finds this function by argument lookup and uses it to print the row. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const ForceRemovalRow &row, std::ostream *out) {
    *out << row.name;
}

class CharactersControllerForceRemovalTest : public CharactersControllerTest,
                                             public ::testing::WithParamInterface<ForceRemovalRow> {};

TEST_P(CharactersControllerForceRemovalTest, RemovesTheEnemiesNearestTheCaptureZoneWithoutRecordingThem) {
    const ForceRemovalRow &row = GetParam();
    // The index and the table are both set before the registry is made and the level starts, since
    // the removal is part of the start.
    sceneController.currentLevelIndex = 1;
    ForceRemoveUnits({0, row.count});
    BuildLevel(row.withCaptureZone);
    NewRegistry();
    StartLevel();
    // Gives the destroyed objects the end of a frame to disappear in, so that the lookups by name
    // below no longer find them.
    Step();

    EXPECT_THAT(Names(Registry().Enemies()), ::testing::ElementsAreArray(row.enemies));
    EXPECT_THAT(Names(Registry().Players()), ElementsAre("Leader", "Soldier A", "Soldier B"));
    std::vector<std::string> removed;
    // Checks the scene objects as well as the registry: a removed enemy must be gone, not merely
    // missing from the list.
    for (const std::string name : {"Enemy Near", "Enemy Mid", "Enemy Far"}) {
        if (FindObject(name) == nullptr)
            removed.push_back(name);
    }
    EXPECT_THAT(removed, ::testing::ElementsAreArray(row.removed));
    EXPECT_THAT(*gameData->LevelVo->SceneCharactersDestroyed, IsEmpty()) << "so the next load removes them again";
    EXPECT_THAT(Events(journal), ::testing::Not(::testing::Contains("SignalSaveGame")));
}

// By distance from the capture zone the enemies rank Near, Mid, Far. A count of 2 takes Near and
// Mid. A count of 1 takes Near and leaves the rest in sorted order, Mid then Far. When nothing is
// removed the list keeps the scene's order, and without a zone a count of 2 has no effect.
INSTANTIATE_TEST_SUITE_P(
    Islands, CharactersControllerForceRemovalTest,
    ::testing::Values(ForceRemovalRow{"TwoNearest", 2, true, {"Enemy Far"}, {"Enemy Near", "Enemy Mid"}},
                      ForceRemovalRow{
                          "OneNearestTheRestByDistance", 1, true, {"Enemy Mid", "Enemy Far"}, {"Enemy Near"}},
                      ForceRemovalRow{"NoneToRemove", 0, true, {"Enemy Far", "Enemy Near", "Enemy Mid"}, {}},
                      ForceRemovalRow{"NoCaptureZone", 2, false, {"Enemy Far", "Enemy Near", "Enemy Mid"}, {}},
                      ForceRemovalRow{"PastTheTable", -1, true, {"Enemy Far", "Enemy Near", "Enemy Mid"}, {}}),
    [](const auto &info) { return info.param.name; });

// ---- deaths ----

TEST_F(CharactersControllerTest, AnEnemyDeathDropsItsRewardLeavesItsSideChecksItsSquadAndTheBattle) {
    SceneUnits units = Start();
    NoteDeathStream();
    // The second argument makes it a self-death, which the journal shows as "self".
    Kill(*units.enemyFar, true); // a self-death drops its reward too
    EXPECT_THAT(Events(journal), ElementsAre("SignalCharacterDeath self", "drop Gold : 5 max 10 stacked",
                                             "death stream Enemy Far", "SignalSaveGame"));
    EXPECT_FALSE(ObjectOf(*units.enemyFar).ActiveSelf()) << "an enemy is deactivated, not destroyed";
    EXPECT_FALSE(units.enemyFar->GraphOwner()->IsRunning());
    EXPECT_FALSE(units.enemyFar->Agent()->Enabled());
    EXPECT_THAT(Names(Registry().Enemies()), ElementsAre("Enemy Near", "Enemy Mid"));
    // The list of damage targets is kept apart from the list of units, so a death has to clear the
    // unit from both.
    EXPECT_THAT(Registry().GetTargetsDamage(false), ElementsAre(units.enemyNear, units.enemyMid));

    Kill(*units.enemyNear);
    journal.clear();
    Kill(*units.enemyMid); // the last of its squad and of the enemies
    // The order is part of the contract: the reward drops first, the squad's defeat is told before
    // the death stream, the win after it, and the save comes last, when the other changes are
    // done.
    EXPECT_THAT(Events(journal), ElementsAre("SignalCharacterDeath", "drop Gold : 5 max 10 stacked",
                                             "EventName: squad_defeated, EventData: squad_name=Raiders",
                                             "death stream Enemy Mid", "SignalBattleComplete win", "SignalSaveGame"));
}

TEST_F(CharactersControllerTest, APlayerUnitDeathDropsUnlessSelfLeavesItsSideIsDestroyedAndFreesItsSlot) {
    LeaderFormationTemplate();
    SceneUnits units = Start();
    // Puts the soldiers into the leader formation, A into slot 0 and B into slot 1. The assertion
    // below pins that starting point, as the test is about B moving up.
    Registry().ActivatePlayersBattleNonSquadFormation();
    game::LeaderSquadFormation &formation = *Registry().LeaderSquadFormation();
    ASSERT_EQ(SquadTarget(*units.soldierB), formation.CharactersIndicators()[1].Indicator.Get());
    NoteDeathStream();

    Kill(*units.soldierA);
    EXPECT_THAT(Events(journal), ElementsAre("SignalCharacterDeath", "drop Gold : 5 max 10 stacked",
                                             "death stream Soldier A", "SignalSaveGame"));
    EXPECT_EQ(FindObject("Soldier A"), nullptr) << "a player unit's object is destroyed";
    EXPECT_THAT(Names(Registry().Players()), ElementsAre("Leader", "Soldier B"));
    EXPECT_THAT(Registry().GetTargetsDamage(true), ElementsAre(units.soldierB));
    // With A gone, B moves from slot 1 to slot 0. A death therefore has to free the slot before
    // the formation sorts itself again.
    EXPECT_EQ(SquadTarget(*units.soldierB), formation.CharactersIndicators()[0].Indicator.Get())
        << "the freed slot is taken over as the formation re-sorts";

    journal.clear();
    // Here the two sides differ: a player unit that dies by itself drops nothing, while an enemy
    // does.
    Kill(*units.soldierB, true);
    EXPECT_THAT(Events(journal), ElementsAre("SignalCharacterDeath self", "death stream Soldier B",
                                             "SignalPlayersSoldiersOver", "SignalSaveGame"))
        << "no reward after a self-death; only the leader is left";
}

TEST_F(CharactersControllerTest, TheLeaderDyingAloneLosesThenReportsTheSoldiersOver) {
    SceneUnits units = Start();
    // The soldiers go first, so that the leader is the last unit of his side and his death can
    // also report that no soldier is left.
    Kill(*units.soldierA);
    Kill(*units.soldierB);
    NoteDeathStream();
    journal.clear();
    Kill(*units.leader); // dies inside his own graph's tick, which the stop must survive

    // The loss is told before the death stream, whereas the win over the last enemy is told after
    // it. Listeners on the stream thus already know of a loss.
    EXPECT_THAT(Events(journal),
                ElementsAre("stack indicator hidden", "SignalCharacterDeath", "SignalBattleComplete loss",
                            "death stream Leader", "SignalPlayersSoldiersOver", "SignalSaveGame"));
    EXPECT_EQ(Registry().PlayerMain(), nullptr) << "a destroyed leader reads as none";
    EXPECT_EQ(Registry().PlayerMainTransform(), nullptr);
    EXPECT_EQ(Registry().GetStackAmount(*gold), 0);
    // Must be harmless without a leader, as must the stack amount above, which reads 0 instead of
    // failing.
    Registry().ReapplyMainPlayerNavmeshPosition(); // nothing to snap
    Step();
    EXPECT_THAT(Names(Registry().Players()), IsEmpty());
}

TEST_F(CharactersControllerTest, KillAllEnemiesHitsEachForItsHealthWithoutAnAttacker) {
    SceneUnits units = Start();
    std::vector<std::string> hits;
    for (TestCharacterView *view : {units.enemyFar, units.enemyNear, units.enemyMid}) {
        const std::string name = view->Name();
        view->OnDamage()
            .Subscribe([&hits, name, view](const game::DamageData &hit) {
                // Builds lines such as "Enemy Near 30 alone full". The word "full" appears if the
                // damage equals the health still held at the moment of the hit, so the stream has
                // to report before the health is reduced.
                hits.push_back(name + " " + engine::Log::Format("{0}", hit.Damage) +
                               (hit.Damaging == nullptr ? " alone" : " attacked") +
                               (hit.Damage == view->Health.Value() ? " full" : ""));
            })
            .AddTo(taps);
    }
    // Health is kept both in the view and on the blackboard. Both are set, so that the damaged
    // enemy is consistent and must be hit for 30 and not for its maximum of 80.
    units.enemyNear->SetHealth(30.0f);
    units.enemyNear->Blackboard()->Set<float>("CurrentHealth", 30.0f);
    Registry().KillAllEnemies();
    EXPECT_THAT(hits, ElementsAre("Enemy Far 80 alone full", "Enemy Near 30 alone full", "Enemy Mid 80 alone full"));
    // The hits alone kill nobody: the graphs need their ticks to act on them, which is why time is
    // stepped before the list is checked.
    Step();
    Step();
    EXPECT_THAT(Registry().Enemies(), IsEmpty()) << "their graphs killed them";
}

// ---- the battle outcome ----

TEST_F(CharactersControllerTest, TheWinWaitsForTheEnemyBuildingsFiresOnceAndReArmsWithANewEnemy) {
    SceneUnits units = Start();
    // Created before the kills, so that the last enemy's death finds a building target still
    // standing and the win is held back.
    game::OcBuildingTarget &tower = EnemyBuilding("Enemy Tower");
    for (TestCharacterView *view : {units.enemyFar, units.enemyNear, units.enemyMid})
        Kill(*view);
    EXPECT_THAT(Events(journal), ::testing::Not(::testing::Contains("SignalBattleComplete win")))
        << "an enemy building target still stands";

    journal.clear();
    // Makes sure that the entity about to lose its component is the one of the tower.
    ASSERT_EQ(lastBuildingEntity->buildingTarget().Data.Get(), &tower);
    // The component must go before the signal: the signal just starts a new check, and that check
    // looks at the targets that are left.
    lastBuildingEntity->RemoveBuildingTarget();
    bus.Fire(game::SignalBuildingDestroyComplete{});
    EXPECT_THAT(Events(journal), ElementsAre("SignalBattleComplete win"));

    journal.clear();
    bus.Fire(game::SignalBuildingDestroyComplete{});
    // Both ways into the check are tried, the signal and the direct call, and neither may tell the
    // win twice.
    Registry().CheckBattleComplete();
    EXPECT_THAT(Events(journal), IsEmpty()) << "nothing enemy is left, and the win was told";

    UnitOptions enemy;
    enemy.isEnemy = true;
    enemy.start = false;
    TestCharacterView &late = MakeUnit("Late Enemy", enemy);
    // Registering an enemy is what arms the win again. The journal is cleared after it, so the win
    // found below belongs to this enemy's death.
    Registry().AddCharacterInLogic(late, {0.0f, 0.0f, 2.0f}, false);
    journal.clear();
    Kill(late);
    EXPECT_THAT(Events(journal), ::testing::Contains("SignalBattleComplete win")) << "a new enemy re-armed it";
}

// ---- friend help ----

struct FriendHelpRow {
    std::string name;
    // A plain number instead of the enum, so that a row can also carry a value the code does not
    // know, such as 7.
    int mode;
    // The greatest distance at which the responder still helps, with 0 meaning no limit.
    float range;
    float distance;
    bool responderInSquad;
    bool friendInSameSquad;
    // Whether the responder ends up with the attacker as its "FriendDamaging".
    bool helps;
    std::string error;
};

void PrintTo(const FriendHelpRow &row, std::ostream *out) {
    *out << row.name;
}

class CharactersControllerFriendHelpTest : public CharactersControllerTest,
                                           public ::testing::WithParamInterface<FriendHelpRow> {};

TEST_P(CharactersControllerFriendHelpTest, AHitFriendCallsTheRespondersOfItsSide) {
    const FriendHelpRow &row = GetParam();
    SceneUnits units = Start();
    game::Squad &other = scenes->CreateObject("Others").AddComponent<game::Squad>();
    TestCharacterView &friendView = *units.enemyFar;
    TestCharacterView &responder = *units.enemyNear;
    // The friend stands at the origin and the responder on the x axis, so the row's distance is
    // exactly the distance between them.
    friendView.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    responder.GetTransform().SetPosition({row.distance, 0.0f, 0.0f});
    // Must come before the friend is moved to the other squad. The responder takes the friend's
    // first squad, and moving the friend afterwards is what sets the two apart.
    responder.SetSquad(row.responderInSquad ? friendView.GetSquad() : nullptr);
    if (!row.friendInSameSquad)
        friendView.SetSquad(&other);
    responder.Blackboard()->Set<game::EFriendHelpMode>("FriendHelpMode", static_cast<game::EFriendHelpMode>(row.mode));
    responder.Blackboard()->Set<float>("FriendHelpDistance", row.range);
    // Keeps the third enemy out of it, so an error line can come from the responder alone.
    units.enemyMid->Blackboard()->Set<game::EFriendHelpMode>("FriendHelpMode", game::EFriendHelpMode::Ignore);
    log.Clear();

    // One point of damage leaves the friend alive. The help is expected within the call, so no
    // step follows before the blackboard is read.
    friendView.ApplyDamage(game::DamageData{1.0f, units.soldierA});
    const bool helped = responder.Blackboard()->Get<game::CharacterView *>("FriendDamaging") == units.soldierA;
    EXPECT_EQ(helped, row.helps);
    EXPECT_EQ(friendView.Blackboard()->Get<game::CharacterView *>("FriendDamaging"), nullptr) << "never itself";
    if (row.error.empty())
        EXPECT_THAT(ErrorLines(), IsEmpty());
    else
        EXPECT_THAT(ErrorLines(), ElementsAre(row.error));
}

// The bound belongs to the range: at range 3 a distance of 3 helps and 4 does not. At range 0 even
// 4.5 helps. In squad mode the responder needs a squad, it must be the friend's, and the range
// still applies on top. An unknown mode gives no help and one logged line.
INSTANTIATE_TEST_SUITE_P(
    Modes, CharactersControllerFriendHelpTest,
    ::testing::Values(FriendHelpRow{"IgnoreNeverHelps", 0, 0.0f, 1.0f, true, true, false, ""},
                      FriendHelpRow{"AnyoneRangeZeroIsAnyDistance", 1, 0.0f, 4.5f, false, false, true, ""},
                      FriendHelpRow{"AnyoneWithinRange", 1, 3.0f, 2.0f, false, false, true, ""},
                      FriendHelpRow{"AnyoneAtTheRangeBound", 1, 3.0f, 3.0f, false, false, true, ""},
                      FriendHelpRow{"AnyoneBeyondRange", 1, 3.0f, 4.0f, false, false, false, ""},
                      FriendHelpRow{"SquadSameSquad", 2, 0.0f, 4.5f, true, true, true, ""},
                      FriendHelpRow{"SquadWithoutASquadNeverHelps", 2, 0.0f, 1.0f, false, true, false, ""},
                      FriendHelpRow{"SquadOfAnotherSquad", 2, 0.0f, 1.0f, true, false, false, ""},
                      FriendHelpRow{"SquadBeyondRange", 2, 3.0f, 4.0f, true, true, false, ""},
                      FriendHelpRow{"UnknownModeIsLogged", 7, 0.0f, 1.0f, true, true, false,
                                    "OnCharacterDamage not implement for friendlyMode = 7"}),
    [](const auto &info) { return info.param.name; });

TEST_F(CharactersControllerTest, AHitWithoutAnAttackingCharacterCallsNoFriend) {
    SceneUnits units = Start();
    // The neighbour is willing to help anyone, but without an attacking character there is nobody
    // to set as its target.
    units.enemyNear->Blackboard()->Set<game::EFriendHelpMode>("FriendHelpMode", game::EFriendHelpMode::Anyone);
    units.enemyFar->ApplyDamage(game::DamageData{1.0f, nullptr});
    EXPECT_EQ(units.enemyNear->Blackboard()->Get<game::CharacterView *>("FriendDamaging"), nullptr);
}

TEST_F(CharactersControllerTest, TheSquadDefeatIsWithheldWhileARepairBuildingNamesTheSquad) {
    SceneUnits units = Start();
    // Placed before the kills, since the defeat is decided as the last member falls.
    SquadRepair(*units.enemyFar->GetSquad());
    for (TestCharacterView *view : {units.enemyFar, units.enemyNear, units.enemyMid})
        Kill(*view);
    for (const std::string &line : journal)
        EXPECT_EQ(line.find("squad_defeated"), std::string::npos) << line;
    // Direct calls cover two more ways to stay silent. The second argument picks the side, and for
    // the player's side living soldiers are still in the squad.
    Registry().CheckSquadDefeated(nullptr, true); // no squad: nothing
    Registry().CheckSquadDefeated(squad, false);  // the soldiers still stand
    for (const std::string &line : journal)
        EXPECT_EQ(line.find("squad_defeated"), std::string::npos) << line;
}

// ---- the level record ----

class CharactersControllerRecordTest : public CharactersControllerTest {
protected:
    // The saved game written and read back, and the level built anew over it.
    SceneUnits Reload() {
        // The game data passes through JSON text and comes back as a new object, so that whatever
        // is not saved is lost, as after a real restart. Views from before this call are
        // destroyed, and the caller must use the units returned here.
        std::string error;
        const std::string text = game::SaveRecordJson<game::GameDataVo>::ToJson(
            *gameData, game::JsonSerializerSettings::WithCustomResolver());
        gameData = game::SaveRecordJson<game::GameDataVo>::FromJson(text, error);
        EXPECT_NE(gameData, nullptr) << error;
        for (const auto &ref : sceneData.Characters) {
            // A reference may already be empty, because a player unit that died has had its object
            // destroyed. The rest goes at once and not at the end of a frame, so that the new
            // level does not find old units beside its own.
            if (ref)
                scenes->DestroyImmediate(ObjectOf(*ref));
        }
        // Emptied so that the level built next lists its own units alone.
        sceneData.Characters.clear();
        // The zone is built again by the start below, and the old one must not stand beside it.
        if (captureZone != nullptr)
            scenes->DestroyImmediate(*captureZone);
        return Start();
    }
};

TEST_F(CharactersControllerRecordTest, APrePlacedUnitThatDiedStaysGoneAfterASaveAndAReload) {
    SceneUnits units = Start();
    Kill(*units.enemyNear);
    Kill(*units.soldierA);
    // The record holds guids in the order of death, for both sides in one list.
    EXPECT_THAT(*gameData->LevelVo->SceneCharactersDestroyed, ElementsAre("guid-Enemy Near", "guid-Soldier A"));

    units = Reload();
    Step();
    EXPECT_THAT(Names(Registry().Enemies()), ElementsAre("Enemy Far", "Enemy Mid"));
    EXPECT_THAT(Names(Registry().Players()), ElementsAre("Leader", "Soldier B"));
    EXPECT_EQ(FindObject("Enemy Near"), nullptr);
    // Removing the units again on load must not add their guids a second time.
    EXPECT_THAT(*gameData->LevelVo->SceneCharactersDestroyed, ElementsAre("guid-Enemy Near", "guid-Soldier A"));
}

TEST_F(CharactersControllerRecordTest, SavedUnitsAddTheirIdAndTheirDeathRemovesOne) {
    UnitOptions recruit;
    recruit.start = false;
    UnitTemplate("Recruit", Definition("Recruit"), recruit);
    Start();
    game::SquadFormation &formation = Formation("Barracks Formation", {2.0f, 0.0f, -2.0f});
    // The last argument asks for the unit to be recorded. The third unit passes false and leaves
    // neither an entry nor a save behind.
    game::CharacterView *first =
        Registry().SpawnCharacterInSquadFormation("Recruit", {2.0f, 0.0f, -1.0f}, false, &formation, true);
    game::CharacterView *second =
        Registry().SpawnCharacterInSquadFormation("Recruit", {2.0f, 0.0f, -1.0f}, false, &formation, true);
    game::CharacterView *unsaved =
        Registry().SpawnCharacterInSquadFormation("Recruit", {2.0f, 0.0f, -1.0f}, false, &formation, false);
    ASSERT_TRUE(first != nullptr && second != nullptr && unsaved != nullptr);
    // The same id stands there twice: the record is a list with one entry for each saved unit, not
    // a set of ids.
    EXPECT_THAT(*gameData->LevelVo->CreatedCharacters, ElementsAre("Recruit", "Recruit"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "SignalSaveGame"), 2);
    EXPECT_NE(first->Guid(), second->Guid());

    Kill(*first);
    // The death takes out one entry and not all that match, so the second recruit, still alive,
    // keeps its own.
    EXPECT_THAT(*gameData->LevelVo->CreatedCharacters, ElementsAre("Recruit"));
    EXPECT_THAT(*gameData->LevelVo->SceneCharactersDestroyed, IsEmpty()) << "no pre-placed unit";
}

TEST_F(CharactersControllerRecordTest, RespawningADeadPrePlacedEnemyForgetsItsDeathAndRefusesADestroyedSoldier) {
    SceneUnits units = Start();
    // A distinct x of 1 lets the check below show that the respawn uses this stored point.
    units.enemyNear->Blackboard()->Set<glm::vec3>("SpawnPointPosition", {1.0f, 0.0f, 3.0f});
    Kill(*units.enemyNear);
    ASSERT_THAT(*gameData->LevelVo->SceneCharactersDestroyed, ElementsAre("guid-Enemy Near"));

    journal.clear();
    // An enemy can come back because its object was merely deactivated. The same view is used
    // again and put at the end of its side's list.
    Registry().RespawnCharacter(*units.enemyNear, true);
    EXPECT_THAT(*gameData->LevelVo->SceneCharactersDestroyed, IsEmpty());
    EXPECT_THAT(Events(journal), ElementsAre("SignalSaveGame"));
    EXPECT_TRUE(ObjectOf(*units.enemyNear).ActiveSelf());
    EXPECT_THAT(Names(Registry().Enemies()), ElementsAre("Enemy Far", "Enemy Mid", "Enemy Near"));
    EXPECT_TRUE(units.enemyNear->GraphOwner()->IsRunning());
    EXPECT_FALSE(units.enemyNear->IsDeath());
    // Death, the blackboard's health, the graph and the battle flag all have to be reset. One left
    // behind would give an enemy that stands there dead or idle.
    EXPECT_EQ(units.enemyNear->Blackboard()->Get<float>("CurrentHealth"), units.enemyNear->MaxHealth());
    EXPECT_TRUE(units.enemyNear->CanBattle());
    EXPECT_FLOAT_EQ(units.enemyNear->GetTransform().Position().x, 1.0f);

    // A squad repair asking for a soldier whose object goes at the end of this frame.
    bool asked = false;
    bus.GetStream<game::SignalSaveGame>()
        .Subscribe([&] {
            // Waits for the save signal that is sent while the soldier's object is already marked
            // for destruction. The flag is set before the call, so a save signal raised from
            // within it cannot enter here again.
            if (asked || !ObjectOf(*units.soldierA).IsDestroyPending())
                return;
            asked = true;
            Registry().RespawnCharacter(*units.soldierA, true);
        })
        .AddTo(taps);
    log.Clear();
    Kill(*units.soldierA);
    EXPECT_TRUE(asked);
    EXPECT_THAT(ErrorLines(), ElementsAre("[CharactersController] RespawnCharacter error : the object of Soldier A is "
                                          "destroyed"));
    EXPECT_THAT(Names(Registry().Players()), ElementsAre("Leader", "Soldier B"));
    // The refused respawn must leave the record of the death in place, or the soldier would be
    // back after the next load.
    EXPECT_THAT(*gameData->LevelVo->SceneCharactersDestroyed, ElementsAre("guid-Soldier A"));
}

TEST_F(CharactersControllerRecordTest, SavedEntriesMatchingNothingAreKeptQuietly) {
    // Written before the start, so the level load itself meets entries for which there is no unit
    // and no template.
    gameData->LevelVo->SceneCharactersDestroyed->push_back("guid-Nobody");
    gameData->LevelVo->CreatedCharacters->push_back("Unknown");
    Start();
    EXPECT_THAT(ErrorLines(), IsEmpty());
    EXPECT_EQ(Registry().Enemies().size(), 3u);
    EXPECT_THAT(*gameData->LevelVo->SceneCharactersDestroyed, ElementsAre("guid-Nobody"));
    EXPECT_THAT(*gameData->LevelVo->CreatedCharacters, ElementsAre("Unknown"));
    // An explicit request is treated more strictly than a saved entry: it logs an error and
    // returns null. It adds no second "Unknown" to the record either, although saving was asked
    // for.
    EXPECT_EQ(Registry().SpawnCharacterInSquadFormation("Unknown", {}, false, nullptr, true), nullptr);
    EXPECT_THAT(ErrorLines(), ElementsAre("SpawnCharacterInSquadFormation prefab not found id = Unknown"));
    EXPECT_THAT(*gameData->LevelVo->CreatedCharacters, ElementsAre("Unknown"));
}

TEST_F(CharactersControllerTest, ASceneUnitWithoutADefinitionGetsOneLineAndTheLevelGoesOn) {
    SceneUnits units = BuildLevel();
    units.enemyMid->characterData = nullptr;
    NewRegistry();
    log.Clear();
    StartLevel();
    std::vector<std::string> errors = ErrorLines();
    // An assertion, because the next line reads the first element.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("Enemy Mid"), std::string::npos) << errors[0];
    // The unit without a definition still joins its side. The error is reported but takes nobody
    // out of the level.
    EXPECT_EQ(Registry().Enemies().size(), 3u);
}

// ---- the leader ----

TEST_F(CharactersControllerTest, GetStackAmountWithoutALeaderIsZero) {
    // No level has been started on this registry, so no leader was ever set.
    NewRegistry();
    EXPECT_EQ(Registry().GetStackAmount(*gold), 0);
    EXPECT_EQ(Registry().PlayerMain(), nullptr);
}

TEST_F(CharactersControllerTest, RespawnMainCharacterNeedsATemplateAndSpawnsAtTheLastSpawnPointWithItsEffect) {
    SceneUnits units = Start();
    Kill(*units.leader);
    log.Clear();
    // At this point no template for the leader exists, so the call logs an error and leaves the
    // leader empty. The same call succeeds further down once the template is there.
    Registry().RespawnMainCharacter();
    EXPECT_THAT(ErrorLines(),
                ElementsAre("CharacterController error : not found Main player character prefab data in GameConfig"));
    EXPECT_EQ(Registry().PlayerMain(), nullptr);

    game::CharacterData &leaderData = Definition("Leader");
    leaderData.reSpawnVfx = &EffectTemplate("Respawn Sparkles");
    UnitOptions leader;
    leader.isLeader = true;
    leader.start = false;
    UnitTemplate("Leader Template", leaderData, leader, true);
    std::vector<std::string> created;
    // Subscribed after the start and after the failed attempt, so it can hold nothing but the new
    // leader.
    Registry().OnCreateCharacter().Subscribe([&](game::CharacterView *view) { created.push_back(view->Name()); });
    Registry().RespawnMainCharacter();

    game::CharacterView *respawned = Registry().PlayerMain();
    ASSERT_NE(respawned, nullptr);
    EXPECT_THAT(created, ElementsAre(respawned->Name()));
    // He joins at the end of the list this time. Code must find the leader through PlayerMain and
    // not by taking the first player.
    EXPECT_THAT(Names(Registry().Players()), ElementsAre("Soldier A", "Soldier B", respawned->Name()));
    EXPECT_FLOAT_EQ(respawned->GetTransform().Position().z, -3.0f) << "where the last leader was spawned";
    EXPECT_TRUE(respawned->GraphOwner()->IsRunning());
    // Matches a part of the name, since an instance may carry more than the name of its template.
    // Searched anew at each call, because the effect leaves the pool root when its time is up.
    auto effects = [this] {
        std::vector<engine::SceneObject *> found;
        engine::Transform &root = *pools->PoolRoot();
        for (int i = 0; i < root.ChildCount(); ++i) {
            engine::SceneObject &child = root.GetChild(i).GameObject();
            if (child.Name().find("Respawn Sparkles") != std::string::npos)
                found.push_back(&child);
        }
        return found;
    };
    ASSERT_EQ(effects().size(), 1u);
    EXPECT_EQ(effects()[0]->GetTransform().Position(), respawned->GetTransform().Position());
    // At 2.75 s the effect is still there, and at 2.75 + 0.5 = 3.25 s it is gone.
    StepSeconds(2.75);
    EXPECT_EQ(effects().size(), 1u);
    StepSeconds(0.5);
    EXPECT_THAT(effects(), IsEmpty()) << "its lifetime is 3 s";
}

// ---- battle activation and the victory loop ----

enum class SquadTargetIs { Unchanged, LeaderFormationSlot, Leader };

// What a soldier has before the activation and where it must stand afterwards: whose transform is
// its squad target, and whether the leader formation counts it as a member.
struct NonSquadRow {
    std::string name;
    bool hasOwnFormation;
    bool hasLeaderFormation;
    SquadTargetIs squadTarget;
    bool isLeaderFormationMember;
};

void PrintTo(const NonSquadRow &row, std::ostream *out) {
    *out << row.name;
}

class CharactersControllerNonSquadTest : public CharactersControllerTest,
                                         public ::testing::WithParamInterface<NonSquadRow> {};

TEST_P(CharactersControllerNonSquadTest, ActivatesThePlayerSideOutsideSquads) {
    const NonSquadRow &row = GetParam();
    if (row.hasLeaderFormation)
        LeaderFormationTemplate();
    SceneUnits units = Start();
    game::SquadFormation &own = Formation("Own Formation", {3.0f, 0.0f, 0.0f});
    if (row.hasOwnFormation)
        units.soldierA->SetSquadFormation(&own);
    // The flags are switched off first, so that finding them on afterwards proves that the
    // activation did it. The leader's old target is set for the same reason: it has to be cleared.
    units.soldierA->SetCanBattle(false);
    units.soldierA->SetCanBeAttacked(false);
    units.leader->SetCanBattle(false);
    units.leader->Blackboard()->Set<game::CharacterView *>("Target", units.enemyFar);

    Registry().ActivatePlayersBattleNonSquadFormation();
    EXPECT_TRUE(units.leader->CanBattle());
    EXPECT_EQ(units.leader->Blackboard()->Get<game::CharacterView *>("Target"), nullptr);
    EXPECT_TRUE(units.soldierA->CanBattle());
    EXPECT_TRUE(units.soldierA->CanBeAttacked());
    EXPECT_EQ(units.soldierA->GetSquadFormation(), row.hasOwnFormation ? &own : nullptr);
    game::LeaderSquadFormation *leaderFormation = Registry().LeaderSquadFormation();
    // Stays null for the unchanged case: the soldier was given its own formation but no slot in
    // it, so it had no squad target to begin with.
    engine::Transform *expected = nullptr;
    // The first slot, because Soldier A stands before Soldier B in the list of players.
    if (row.squadTarget == SquadTargetIs::LeaderFormationSlot)
        expected = leaderFormation->CharactersIndicators()[0].Indicator.Get();
    else if (row.squadTarget == SquadTargetIs::Leader)
        expected = &units.leader->GetTransform();
    EXPECT_EQ(SquadTarget(*units.soldierA), expected);
    EXPECT_EQ(units.soldierA->Blackboard()->Get<bool>("HasLeaderSquadFormation"), row.isLeaderFormationMember);
    if (leaderFormation != nullptr) {
        const auto &members = leaderFormation->Characters();
        // Counted and not just searched for, so that joining twice would fail as well.
        EXPECT_EQ(std::count(members.begin(), members.end(), units.soldierA), row.isLeaderFormationMember ? 1 : 0);
    }
}

// The order of preference: a formation of its own comes first, even when a leader formation
// exists. Next comes a slot in the leader formation, and without one the soldier follows the
// leader directly.
INSTANTIATE_TEST_SUITE_P(
    Rows, CharactersControllerNonSquadTest,
    ::testing::Values(NonSquadRow{"InItsOwnFormationItStays", true, true, SquadTargetIs::Unchanged, false},
                      NonSquadRow{"TheLeaderFormationTakesIt", false, true, SquadTargetIs::LeaderFormationSlot, true},
                      NonSquadRow{"WithoutALeaderFormationItFollowsTheLeader", false, false, SquadTargetIs::Leader,
                                  false}),
    [](const auto &info) { return info.param.name; });

TEST_F(CharactersControllerTest, ASquadFormationSendsItsMembersIntoItsAttackSquad) {
    SceneUnits units = Start();
    game::SquadFormation &formation = Formation("North Formation", {3.0f, 0.0f, 0.0f});
    game::SquadFormation &other = Formation("South Formation", {-3.0f, 0.0f, 0.0f});
    for (TestCharacterView *view : {units.soldierA, units.soldierB}) {
        // A member needs both steps: the unit learns its formation, and the formation gives it a
        // slot.
        view->SetSquadFormation(&formation);
        formation.SetIndicator(*view);
    }
    units.leader->SetSquadFormation(&formation); // the leader never moves over
    units.soldierA->SetCanBeAttacked(false);
    // Nobody belongs to this formation. Its attack squad exists all the same, but the call leaves
    // it empty and keeps its radius at 1 instead of 2.5.
    Registry().ActivatePlayersBattleInSquadFormation(other, 2.5f);
    ASSERT_NE(other.GetAttackSquadFormation(), nullptr);
    EXPECT_THAT(other.GetAttackSquadFormation()->Characters(), IsEmpty()) << "no member: nobody moves";
    EXPECT_FLOAT_EQ(other.GetAttackSquadFormation()->Agent()->params.radius, 1.0f) << "nor is its radius set";

    Registry().ActivatePlayersBattleInSquadFormation(formation, 2.5f);
    game::AttackSquadFormation *attack = formation.GetAttackSquadFormation();
    ASSERT_NE(attack, nullptr);
    EXPECT_THAT(attack->Characters(), ElementsAre(units.soldierA, units.soldierB));
    EXPECT_FLOAT_EQ(attack->Agent()->params.radius, 2.5f);
    for (const game::CharactersTargets &slot : formation.CharactersIndicators())
        EXPECT_FALSE(slot.Character) << "the barracks layout's slots are freed";
    for (TestCharacterView *view : {units.soldierA, units.soldierB}) {
        EXPECT_EQ(view->GetSquadFormation(), nullptr);
        EXPECT_TRUE(view->CanBeAttacked());
        EXPECT_TRUE(view->Blackboard()->Get<bool>("HasLeaderSquadFormation"));
        EXPECT_TRUE(attack->HasCharacterTarget(*view) || SquadTarget(*view) != nullptr) << view->Name();
    }
    // He was made a member just like the soldiers, so it is his being the leader that keeps him
    // where he is.
    EXPECT_EQ(units.leader->GetSquadFormation(), &formation);
}

TEST_F(CharactersControllerTest, ReAssignSendsTheFormationsUnitsToTheirSquadTarget) {
    SceneUnits units = Start();
    game::SquadFormation &formation = Formation("North Formation", {3.0f, 0.0f, 0.0f});
    units.soldierA->SetSquadFormation(&formation);
    formation.SetIndicator(*units.soldierA);
    // Soldier B gets the same squad target but no formation. If units were chosen by having a
    // target, he would be sent off too.
    units.soldierB->Blackboard()->Set<engine::Transform *>("SquadTarget", SquadTarget(*units.soldierA));
    const glm::vec3 before = units.soldierB->Agent()->Destination();

    Registry().ReAssignPlayerPosition(formation);
    ASSERT_NE(SquadTarget(*units.soldierA), nullptr);
    // Compared on the ground plane alone, since the agent's destination may differ in height from
    // the slot.
    EXPECT_FLOAT_EQ(units.soldierA->Agent()->Destination().x, SquadTarget(*units.soldierA)->Position().x);
    EXPECT_FLOAT_EQ(units.soldierA->Agent()->Destination().z, SquadTarget(*units.soldierA)->Position().z);
    EXPECT_EQ(units.soldierB->Agent()->Destination(), before) << "not of that formation";
}

TEST_F(CharactersControllerTest, ActivateAllEnemiesLetsThemFightAndBeAttacked) {
    SceneUnits units = Start();
    for (TestCharacterView *view : {units.enemyFar, units.enemyNear, units.enemyMid}) {
        // Switched off beforehand, so that the call has something to change.
        view->SetCanBattle(false);
        view->SetCanBeAttacked(false);
    }
    Registry().ActivateAllEnemies();
    for (TestCharacterView *view : {units.enemyFar, units.enemyNear, units.enemyMid}) {
        EXPECT_TRUE(view->CanBattle()) << view->Name();
        EXPECT_TRUE(view->CanBeAttacked()) << view->Name();
    }
}

TEST_F(CharactersControllerTest, TheVictoryLoopStopsTheSoldiersAndLeavesTheLeaderAlone) {
    SceneUnits units = Start();
    for (TestCharacterView *view : {units.leader, units.soldierA, units.soldierB})
        view->Animator()->SetFloat("CurrentNormalizedSpeed", 1.0f);
    Registry().StartPlayVictoryAnimationLoopPlayers();
    for (TestCharacterView *view : {units.soldierA, units.soldierB}) {
        EXPECT_EQ(view->Animator()->GetFloat("CurrentNormalizedSpeed"), 0.0f) << view->Name();
        EXPECT_TRUE(view->Agent()->IsStopped()) << view->Name();
        // The graph has to stop along with the agent, as a running graph could send the soldier
        // off again during the loop.
        EXPECT_FALSE(view->GraphOwner()->IsRunning()) << view->Name();
        EXPECT_TRUE(view->Animator()->IsTriggerSet("victory")) << view->Name();
    }
    EXPECT_EQ(units.leader->Animator()->GetFloat("CurrentNormalizedSpeed"), 1.0f);
    EXPECT_FALSE(units.leader->Agent()->IsStopped());
    EXPECT_TRUE(units.leader->GraphOwner()->IsRunning());
}

// ---- the nearest buildings and resources ----

TEST_F(CharactersControllerTest, TheNearestBuildingIsByPathLengthAmongTheNamedSide) {
    Start();
    game::OcBuildingTarget &nearTower = EnemyBuilding("Near Tower");
    game::OcBuildingTarget &farTower = EnemyBuilding("Far Tower");
    // From the origin the near tower is about 1.4 away and the far one about 5.7. From (-3, -3)
    // the distances swap, so the answer has to depend on the position asked about and not on the
    // order of creation.
    static_cast<engine::Component &>(nearTower).GameObject().GetTransform().SetPosition({1.0f, 0.0f, 1.0f});
    static_cast<engine::Component &>(farTower).GameObject().GetTransform().SetPosition({-4.0f, 0.0f, -4.0f});
    EXPECT_EQ(Registry().GetNearestBuilding({0.0f, 0.0f, 0.0f}, true), &nearTower);
    EXPECT_EQ(Registry().GetNearestBuilding({-3.0f, 0.0f, -3.0f}, true), &farTower);
    // Here the flag names the side of the buildings wanted, and both towers are enemy ones.
    EXPECT_EQ(Registry().GetNearestBuilding({0.0f, 0.0f, 0.0f}, false), nullptr) << "the player side has none";
    EXPECT_THAT(Registry().GetNearestBuildings({}, true), ElementsAre(&nearTower, &farTower));
}

} // namespace
} // namespace registry_test
