/*
 * Drives the attack cycle of test units and checks what gets hit, from how far, how hard, and when
 * the weapon is put away. A typical test builds units and targets, writes the targets to the
 * attacker's blackboard with Aim, plays the trigger and the hit moment with Strike, then reads the
 * damage lists filled by Hits or TestResource. Order matters: the shared definition must be
 * changed before the units that take their settings from it are made, and listeners must be
 * attached before the strike. Row tables cover target choice, towers, reach and damage, while a
 * later fixture adds a weapon selector to time the hiding.
 */
#include "AttackFixture.h"

#include "game/characters/attack/BulletFly.h"
#include "game/characters/attack/CcWeaponSelector.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/core/scenes/ISceneSide.h"
#include "game/economy/bots/CcResourceHarvest.h"

#include "engine/kernel/Log.h"
#include "engine/scene/Template.h"

#include <gmock/gmock.h>

namespace attack_test {
namespace {

using ::testing::ElementsAre;

// A collectable that notes who hit it and how hard.
class TestResource final : public game::CollectedResource {
public:
    std::vector<float> damages;
    // Replaces the base behaviour with a record, so a resource takes any number of hits and the
    // vector's size is the hit count.
    void ApplyDamage(float damage, game::CharacterView *) override { damages.push_back(damage); }
};

class AxeMark final : public game::OcWeaponTarget, public game::ISceneSide<game::OcWeaponTarget> {
public:
    // The lookup is const but must hand out a mutable target, hence the cast. It is sound here
    // because the marks are created as non-const components.
    game::OcWeaponTarget *SceneSideOf() const override { return const_cast<AxeMark *>(this); }
};

class HoldProcess final : public game::InteractiveObjectExtendProcess,
                          public game::ISceneSide<game::InteractiveObjectExtendProcess> {
public:
    game::InteractiveObjectExtendProcess *SceneSideOf() const override { return const_cast<HoldProcess *>(this); }
};

class AttackCycleFixture : public AttackFixture {
protected:
    AttackCycleFixture() {
        auto melee = std::make_unique<game::MeleeAttackSettings>();
        // With no random delay a strike lands inside the Strike call itself, so tests can read the
        // hits at once without advancing time.
        melee->startAttackRandomDelay = 0.0f;
        data._attackSettings.Reset(std::move(melee));
        data.attackDistance = 2.5f;
        // Doubles a hit on a unit while a priority target is set: the damage rows expect 24 in
        // place of 12.
        data.priorityTargetAttackMultiplier = 2.0f;
    }
    // The optional axe mark and process sit on the same object as the resource, and are added
    // first so that they are already there when the resource component arrives.
    TestResource &Resource(const std::string &name, glm::vec3 position, bool withAxeAndProcess = false) {
        engine::SceneObject &object = scenes->CreateObject(name);
        object.GetTransform().SetPosition(position);
        if (withAxeAndProcess) {
            object.AddComponent<AxeMark>().weaponType = game::EWeaponType::Axe;
            object.AddComponent<HoldProcess>().processDuration = 1.0f;
        }
        return object.AddComponent<TestResource>();
    }
    // Writes all three entries, nulls included, so a second Aim also clears the target of the
    // first. Without that, a unit aimed at a raider and then at a wall would still have both.
    static void Aim(game::CharacterView &unit, game::CharacterView *enemy, game::OcBuildingTarget *building,
                    game::CollectedResource *resource) {
        engine::Blackboard &board = *unit.Blackboard();
        board.Set<game::CharacterView *>("Target", enemy);
        board.Set<game::OcBuildingTarget *>("TargetBuilding", building);
        board.Set<game::CollectedResource *>("ResourceObject", resource);
    }
    // The graph's attack request, then the clip's hit moment.
    void Strike(game::CharacterView &unit) {
        // The trigger has to come first: it stands for the request, and the event that follows
        // stands for the moment in the clip when the blow lands.
        unit.SetAnimationTrigger("attack");
        unit.AttackEventFromAnimation();
    }
    // Call this before the strike, since the list is filled by the subscription alone. The lambda
    // holds its own share of the vector, so the list stays valid even if the test drops its
    // pointer while the subscription kept in taps is still alive.
    std::shared_ptr<std::vector<float>> Hits(game::CharacterView &unit) {
        auto hits = std::make_shared<std::vector<float>>();
        unit.OnDamage().Subscribe([hits](const game::DamageData &d) { hits->push_back(d.Damage); }).AddTo(taps);
        return hits;
    }
    std::shared_ptr<std::vector<float>> Hits(game::OcBuildingTarget &building) {
        auto hits = std::make_shared<std::vector<float>>();
        building.OnApplyDamage()
            .Subscribe([hits](const game::DamageData &d) { hits->push_back(d.Damage); })
            .AddTo(taps);
        return hits;
    }
};

// ---- what the unit attacks ----

struct ChoiceRow {
    const char *name;
    float resourceDistance; // 0: no resource
    float enemyDistance;    // 0: no enemy
    bool enemyHit;
    bool resourceHit;
};

// GoogleTest finds this overload through the row's namespace and prints the name in failure
// messages in place of the raw bytes of the struct.
void PrintTo(const ChoiceRow &row, std::ostream *out) {
    *out << row.name;
}

class LeaderChoice : public AttackCycleFixture, public ::testing::WithParamInterface<ChoiceRow> {};

// The enemy stands along z and the resource along x, so each row sets the two distances
// independently. The reach of 5 covers the largest of them, 3, which leaves the choice to nearness
// alone. At 2 against 2 the enemy is struck, so a resource must be strictly nearer to win.
TEST_P(LeaderChoice, StrikesTheNearerOfEnemyAndResource) {
    const ChoiceRow &row = GetParam();
    auto &leader = Fighter("Leader", {0, 0, 0}, false, true);
    leader.Blackboard()->Set("AttackDistance", 5.0f);
    character_test::TestCharacterView *enemy =
        row.enemyDistance > 0.0f ? &Fighter("Raider", {0, 0, row.enemyDistance}, true) : nullptr;
    TestResource *resource = row.resourceDistance > 0.0f ? &Resource("Tree", {row.resourceDistance, 0, 0}) : nullptr;
    // A row without an enemy gets an empty list, which keeps the size check below free of a null
    // case.
    auto enemyHits = enemy != nullptr ? Hits(*enemy) : std::make_shared<std::vector<float>>();
    Aim(leader, enemy, nullptr, resource);
    Strike(leader);
    EXPECT_EQ(enemyHits->size(), row.enemyHit ? 1u : 0u);
    EXPECT_EQ(resource != nullptr ? resource->damages.size() : 0u, row.resourceHit ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(CharacterView, LeaderChoice,
                         ::testing::Values(ChoiceRow{"EnemyNearer", 3.0f, 2.0f, true, false},
                                           ChoiceRow{"ResourceNearer", 1.0f, 2.0f, false, true},
                                           ChoiceRow{"EqualDistanceGoesToTheEnemy", 2.0f, 2.0f, true, false},
                                           ChoiceRow{"ResourceOnly", 3.0f, 0.0f, false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AttackCycleFixture, AHarvesterTakesTheResourcesWeaponAndHoldsItsProcess) {
    UnitOptions options;
    auto &bot = MakeUnit("Harvester", options);
    bot.runsAttackCycle = true;
    // This bot is put together by hand so that the harvest component is already on the object when
    // Inject and Create set the unit up.
    static_cast<engine::Component &>(bot).GameObject().AddComponent<game::CcResourceHarvest>();
    Inject(bot);
    factory.Create(bot, nullptr, characters);
    TestResource &tree = Resource("Tree", {1, 0, 0}, true);
    // The raider is at 0.5 and the tree at 1, so the leader's nearer-first rule would pick the
    // raider. Getting the axe therefore shows that the harvest component changes the choice.
    auto &raider = Fighter("Raider", {0, 0, 0.5f}, true);
    Aim(bot, &raider, nullptr, &tree);
    bot.SetAnimationTrigger("attack");
    game::InteractiveObjectExtendProcess *process = nullptr;
    // The call reports two things: the weapon type as its result and the resource's process
    // through the reference argument. That process is then passed to TryAttack, which makes the
    // strike a collecting one.
    EXPECT_EQ(bot.GetWeaponTarget(process), game::EWeaponType::Axe) << "a harvester prefers its resource";
    EXPECT_EQ(process, tree.GetInteractiveObjectExtendProcess());
    bot.TryAttack(process);
    EXPECT_TRUE(bot.HasCollectProcess()) << "it collects rather than fights";
}

struct TowerRow {
    const char *name;
    bool isNonDestructable;
    bool towerHit;
};

void PrintTo(const TowerRow &row, std::ostream *out) {
    *out << row.name;
}

class TowerGuard : public AttackCycleFixture, public ::testing::WithParamInterface<TowerRow> {};

// Tower and guard share one position, so reach cannot decide between them. Only the guard is aimed
// at and the building entry stays null, so a hit on the tower must come through the guard's link
// to it. Each row expects exactly one hit in total, which also rules out damaging both.
TEST_P(TowerGuard, ADestructibleTowerTakesTheHitsMeantForItsGuard) {
    auto &soldier = Fighter("Soldier", {0, 0, 0});
    soldier.Blackboard()->Set("AttackDistance", 5.0f);
    game::OcBuildingTarget &tower = Building("Tower", {0, 0, 2});
    tower.isNonDestructable = GetParam().isNonDestructable;
    auto &guard = Fighter("Guard", {0, 0, 2}, true);
    guard.SetOcBuildingTarget(&tower);
    auto towerHits = Hits(tower);
    auto guardHits = Hits(guard);
    Aim(soldier, &guard, nullptr, nullptr);
    Strike(soldier);
    EXPECT_EQ(towerHits->size(), GetParam().towerHit ? 1u : 0u);
    EXPECT_EQ(guardHits->size(), GetParam().towerHit ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(CharacterView, TowerGuard,
                         ::testing::Values(TowerRow{"Destructible", false, true},
                                           TowerRow{"NonDestructible", true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- reach and damage ----

struct ReachRow {
    const char *name;
    bool isBuilding;
    float distance;
    float attackDistance;
    bool hit;
};

void PrintTo(const ReachRow &row, std::ostream *out) {
    *out << row.name;
}

class Reach : public AttackCycleFixture, public ::testing::WithParamInterface<ReachRow> {};

// The bound is inclusive. For the wall, 4.0 less the offset of 1.5 gives 2.5: that is a hit with
// an attack distance of 2.5 and a miss with 2.4. A unit has no offset, so 2.5 is compared as it
// stands. These distances and the offset are exact in binary, so the equal case needs no
// tolerance.
TEST_P(Reach, ComparesTheDistanceLessTheBuildingsOffsetWithTheAttackDistance) {
    const ReachRow &row = GetParam();
    auto &soldier = Fighter("Soldier", {0, 0, 0});
    soldier.Blackboard()->Set("AttackDistance", row.attackDistance);
    size_t hits = 0;
    if (row.isBuilding) {
        game::OcBuildingTarget &wall = Building("Wall", {0, 0, row.distance});
        wall.attackDistanceOffset = 1.5f;
        auto wallHits = Hits(wall);
        Aim(soldier, nullptr, &wall, nullptr);
        Strike(soldier);
        // The list belongs to this branch, so its count is copied out for the shared check at the
        // end.
        hits = wallHits->size();
    } else {
        auto &raider = Fighter("Raider", {0, 0, row.distance}, true);
        auto raiderHits = Hits(raider);
        Aim(soldier, &raider, nullptr, nullptr);
        Strike(soldier);
        hits = raiderHits->size();
    }
    EXPECT_EQ(hits, row.hit ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(CharacterView, Reach,
                         ::testing::Values(ReachRow{"BuildingWithinReachAndOffset", true, 4.0f, 2.5f, true},
                                           ReachRow{"BuildingJustBeyond", true, 4.0f, 2.4f, false},
                                           ReachRow{"UnitAtTheBound", false, 2.5f, 2.5f, true},
                                           ReachRow{"UnitHasNoOffset", false, 2.5f, 2.4f, false}),
                         [](const auto &info) { return std::string(info.param.name); });

enum class Aimed { Unit, Building, Resource };

struct DamageRow {
    const char *name;
    bool attackerIsEnemy;
    bool priorityTarget;
    Aimed aimed;
    float damage;
};

void PrintTo(const DamageRow &row, std::ostream *out) {
    *out << row.name;
}

class Damage : public AttackCycleFixture, public ::testing::WithParamInterface<DamageRow> {};

// The base damage is 12. An enemy attacker multiplies it by 3 to give 36, for units and buildings
// alike; a priority target multiplies it by 2 to give 24, but for units only, so a building still
// takes 12. A resource takes the object damage of 5 with neither factor.
TEST_P(Damage, IsTheDefinitionsDamageWithTheLevelAndPriorityFactors) {
    const DamageRow &row = GetParam();
    Islands({1.0f, 1.0f}, {1.0f, 3.0f}); // the level's enemies strike three times as hard
    data.damageObjects = 5.0f;
    auto &attacker = Fighter("Attacker", {0, 0, 0}, row.attackerIsEnemy);
    attacker.Blackboard()->Set("AttackDistance", 5.0f);
    // The bystander is on the victim's side but is never aimed at. Putting it on the blackboard as
    // the priority target shows that the factor follows from having such a target, not from the
    // struck unit being it.
    auto &bystander = Fighter("Bystander", {5, 0, 5}, !row.attackerIsEnemy);
    if (row.priorityTarget)
        attacker.Blackboard()->Set<game::CharacterView *>("PriorityTarget", &bystander);
    std::vector<float> taken;
    if (row.aimed == Aimed::Unit) {
        auto &victim = Fighter("Victim", {0, 0, 1}, !row.attackerIsEnemy);
        auto hits = Hits(victim);
        Aim(attacker, &victim, nullptr, nullptr);
        Strike(attacker);
        taken = *hits;
    } else if (row.aimed == Aimed::Building) {
        game::OcBuildingTarget &wall = Building("Wall", {0, 0, 1});
        auto hits = Hits(wall);
        Aim(attacker, nullptr, &wall, nullptr);
        Strike(attacker);
        taken = *hits;
    } else {
        TestResource &tree = Resource("Tree", {0, 0, 1});
        // Called directly, without Aim and Strike, so this row checks the amount of damage and not
        // the choice of target.
        attacker.AttackResource(tree);
        taken = tree.damages;
    }
    // Requires exactly one entry of exactly this value, so a strike that lands twice fails just as
    // a wrong amount does.
    EXPECT_THAT(taken, ElementsAre(row.damage));
}

INSTANTIATE_TEST_SUITE_P(CharacterView, Damage,
                         ::testing::Values(DamageRow{"PlayerOnUnit", false, false, Aimed::Unit, 12.0f},
                                           DamageRow{"EnemyWithTheLevelsMultiplier", true, false, Aimed::Unit, 36.0f},
                                           DamageRow{"PriorityOnUnit", false, true, Aimed::Unit, 24.0f},
                                           DamageRow{"PriorityLeavesBuildings", false, true, Aimed::Building, 12.0f},
                                           DamageRow{"EnemyOnBuilding", true, false, Aimed::Building, 36.0f},
                                           DamageRow{"ResourcesTakeObjectDamage", false, true, Aimed::Resource, 5.0f}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AttackCycleFixture, WithoutSettingsOnlyAResourceIsHitAndDirectly) {
    // Cleared before the soldier is made, because a unit works from its own copy of the settings
    // and would keep one taken earlier.
    data._attackSettings.Reset();
    auto &soldier = Fighter("Soldier", {0, 0, 0});
    soldier.Blackboard()->Set("AttackDistance", 5.0f);
    auto &raider = Fighter("Raider", {0, 0, 1}, true);
    game::OcBuildingTarget &wall = Building("Wall", {1, 0, 1});
    TestResource &tree = Resource("Tree", {-1, 0, 1});
    auto raiderHits = Hits(raider);
    auto wallHits = Hits(wall);
    EXPECT_EQ(soldier.GetAttackSetting(), nullptr);
    Aim(soldier, &raider, nullptr, nullptr);
    Strike(soldier);
    Aim(soldier, nullptr, &wall, nullptr);
    Strike(soldier);
    // The resource path needs no settings object: the hit lands during the call and carries the
    // plain object damage.
    soldier.AttackResource(tree);
    EXPECT_TRUE(raiderHits->empty());
    EXPECT_TRUE(wallHits->empty());
    EXPECT_THAT(tree.damages, ElementsAre(5.0f));
}

TEST_F(AttackCycleFixture, ADeadUnitStrikesNothing) {
    auto &soldier = Fighter("Soldier", {0, 0, 0});
    auto &raider = Fighter("Raider", {0, 0, 1}, true);
    auto raiderHits = Hits(raider);
    Aim(soldier, &raider, nullptr, nullptr);
    // The raider is one unit away, a distance at which other fighters here do land their blows, so
    // it is the death flag that stops this one.
    soldier.Blackboard()->Set("IsDeath", true);
    Strike(soldier);
    EXPECT_TRUE(raiderHits->empty());
}

// ---- each unit its own settings ----

TEST_F(AttackCycleFixture, TwoUnitsOfOneKindStrikingInOneFrameBothHit) {
    auto *shared = dynamic_cast<game::MeleeAttackSettings *>(data.AttackSettings());
    // Set before the fighters are made, so that both copies carry the delay.
    shared->startAttackRandomDelay = 0.5f;
    auto &first = Fighter("SwordsmanA", {0, 0, 0});
    auto &second = Fighter("SwordsmanB", {3, 0, 0});
    auto &raiderA = Fighter("RaiderA", {0, 0, 1}, true);
    auto &raiderB = Fighter("RaiderB", {3, 0, 1}, true);
    auto hitsA = Hits(raiderA);
    auto hitsB = Hits(raiderB);
    Aim(first, &raiderA, nullptr, nullptr);
    Aim(second, &raiderB, nullptr, nullptr);
    // Each round has both units strike in the same frame and then advances 0.6 seconds, longer
    // than the largest delay of 0.5, so both waiting starts are over before the next round. Six
    // rounds must give six hits each; a unit that disturbed the other's waiting start would leave
    // a count short.
    for (uint64_t seed = 1; seed <= 6; ++seed) { // whatever the draws
        engine::Random::Seed(seed);
        Strike(first);
        Strike(second);
        Advance(0.6);
    }
    EXPECT_EQ(hitsA->size(), 6u);
    EXPECT_EQ(hitsB->size(), 6u);
    // Three separate objects are expected: one for each unit and the definition's own, which must
    // keep its values and never hold a waiting start.
    EXPECT_NE(first.GetAttackSetting(), second.GetAttackSetting());
    EXPECT_NE(first.GetAttackSetting(), data.AttackSettings());
    EXPECT_FALSE(shared->HasPendingStart()) << "the definition's own object never attacks";
    EXPECT_EQ(shared->startAttackRandomDelay, 0.5f);
}

TEST_F(AttackCycleFixture, ANewUnitLeavesAnEarlierUnitsBulletHitSubscribersInPlace) {
    auto ranged = std::make_unique<game::RangeAttackSettings>();
    ranged->startAttackRandomDelay = 0.0f;
    ranged->splashRange = 1.5f;
    data._attackSettings.Reset(std::move(ranged));
    auto &archer = Fighter("ArcherA", {0, 0, 0});
    int heard = 0;
    // Subscribed before the other two archers exist, since the test is whether making them
    // disturbs this subscription.
    archer.GetAttackSetting()->OnBulletHit().Subscribe([&](engine::Unit) { ++heard; }).AddTo(taps);
    Fighter("ArcherB", {2, 0, 0});
    Fighter("ArcherC", {4, 0, 0});
    auto *own = dynamic_cast<game::RangeAttackSettings *>(archer.GetAttackSetting());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->splashRange, 1.5f) << "the copy holds the definition's values";
    Post &post = MakePost("Post", {0, 0, 3});
    engine::SceneObject &bulletObject = scenes->CreateObject("Bullet");
    auto &bullet = bulletObject.AddComponent<game::BulletFly>();
    game::RangeAttackSettingsDto dto;
    dto.TargetDamage = &post;
    // The hit is reported by hand, so no bullet has to fly. One report must reach the listener
    // exactly once.
    own->OnHit(bullet, dto);
    EXPECT_EQ(heard, 1);
}

// ---- the weapon's auto-hide ----

class AutoHideFixture : public AttackCycleFixture {
protected:
    // Builds the soldier step by step because the selector must be on the object before Inject and
    // Create run. The attack settings are injected last, once the unit has been created. The
    // weapon is given no attack settings, so strikes made with it do no damage, yet they still
    // start the wait for hiding.
    AutoHideFixture() {
        weapon.SetIdentity("Game/Weapons/Default", "Default");
        UnitOptions options;
        unit = &MakeUnit("Soldier", options);
        unit->runsAttackCycle = true;
        engine::SceneObject &object = static_cast<engine::Component &>(*unit).GameObject();
        engine::SceneObject &hand = scenes->CreateObject("Hand");
        hand.GetTransform().SetParent(&object.GetTransform(), false);
        selector = &object.AddComponent<game::CcWeaponSelector>();
        // The entry refers to the weapon by address, which is why the weapon is a member and not a
        // local of this constructor.
        selector->weaponSelectorData.push_back({&weapon, &hand.GetTransform(), true});
        selector->durationAutohideAfterAttack = 2.0f;
        Inject(*unit);
        factory.Create(*unit, nullptr, characters);
        unit->InjectAttackSettings(*attackScope);
        Step();
    }
    // Puts the weapon in hand, as an attack's start does.
    void Draw() {
        // The name must match the identity given to the weapon in the constructor, as that is how
        // the selector finds its entry.
        selector->SetWeaponModel("Default", nullptr);
        Step();
        Step();
    }
    bool IsDrawn() const { return selector->CurrentWeapon() != nullptr; }

    game::WeaponData weapon;
    character_test::TestCharacterView *unit = nullptr;
    game::CcWeaponSelector *selector = nullptr;
};

// The wait is 2 seconds. The second strike comes at 1.5, and at 3.0 the weapon is still out
// because only 1.5 have passed since that strike. Two seconds at time scale 0 add nothing. The
// last 0.75 brings the wait to 2.25, past the limit, and the weapon goes.
TEST_F(AutoHideFixture, HidesTwoGameSecondsAfterAStrikeAndANewStrikeStartsTheWaitAgain) {
    Draw();
    ASSERT_TRUE(IsDrawn());
    unit->TryAttack(nullptr);
    StepSeconds(1.5);
    EXPECT_TRUE(IsDrawn());
    unit->TryAttack(nullptr);
    StepSeconds(1.5);
    EXPECT_TRUE(IsDrawn()) << "the second strike started the wait again";
    time.SetTimeScale(0.0f);
    StepSeconds(2.0);
    EXPECT_TRUE(IsDrawn()) << "the wait counts game time";
    time.SetTimeScale(1.0f);
    StepSeconds(0.75);
    EXPECT_FALSE(IsDrawn());
}

TEST_F(AutoHideFixture, NeverHidesOnATravelLevel) {
    // Five seconds is well past the wait of 2, so the weapon can still be out only because of this
    // flag.
    sceneController.isTravelLevel = true;
    Draw();
    unit->TryAttack(nullptr);
    StepSeconds(5.0);
    EXPECT_TRUE(IsDrawn());
}

TEST_F(AutoHideFixture, ACollectStrikeLeavesTheWeaponOut) {
    Draw();
    HoldProcess &process = scenes->CreateObject("Process").AddComponent<HoldProcess>();
    // A non-null process marks the strike as collecting, and such a strike does not start the
    // wait. The same call with null would have hidden the weapon after 2 seconds.
    unit->TryAttack(&process);
    StepSeconds(5.0);
    EXPECT_TRUE(IsDrawn());
}

// ---- bad content ----

TEST_F(AttackCycleFixture, AnUnknownSettingsTypeIsReportedOnceAndTheUnitStrikesNoUnit) {
    files.Add("Game/Characters/Odd.json", R"({"type": "CharacterData", "fields": {
        "_attackSettings": {"type": "LaserAttackSettings", "fields": {"splashRange": 2}}}})");
    // An unknown nested type does not fail the whole load: the definition comes back with null
    // settings, and the report holds a single entry naming the type.
    auto *odd = resourcesCache.Load<game::CharacterData>("Game/Characters/Odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(resourcesCache.Report().Count(), 1u) << resourcesCache.Report().ToString();
    EXPECT_NE(resourcesCache.Report().ToString().find("LaserAttackSettings"), std::string::npos);
    EXPECT_EQ(odd->AttackSettings(), nullptr);
    auto &soldier = Fighter("Soldier", {0, 0, 0});
    // The soldier was made from the fixture's definition and already has melee settings. Injecting
    // again after the swap must replace them with nothing, or the strike below would still land.
    soldier.characterData = odd;
    soldier.InjectAttackSettings(*attackScope);
    auto &raider = Fighter("Raider", {0, 0, 1}, true);
    auto hits = Hits(raider);
    Aim(soldier, &raider, nullptr, nullptr);
    Strike(soldier);
    EXPECT_TRUE(hits->empty());
}

TEST_F(AutoHideFixture, AWeaponWithoutSettingsIsToldOnceAndItsStrikesAreSkipped) {
    Draw();
    auto &raider = Fighter("Raider", {0, 0, 1}, true);
    auto hits = Hits(raider);
    Aim(*unit, &raider, nullptr, nullptr);
    // Capturing starts after the setup, so the count covers these strikes alone. The repeated
    // attempts must add up to one error, which means the unit remembers having reported this
    // weapon. The melee settings of the definition are not used in the weapon's place.
    engine::LogCapture log;
    unit->SetAnimationTrigger("attack");
    unit->TryAttack(nullptr);
    unit->TryAttack(nullptr);
    EXPECT_TRUE(hits->empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("the weapon Default in the hand of Soldier has no attack settings"));
}

} // namespace
} // namespace attack_test
