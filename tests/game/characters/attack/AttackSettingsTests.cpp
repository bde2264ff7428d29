/*
 * Checks what melee and ranged attack settings do to their targets: when hits land, whom they
 * reach, what is reported back and what is logged when the set-up is incomplete. Most tests place
 * fighters, posts, buildings or a shooter in the fixture's level, start an attack, move time on by
 * hand and compare the noted hits with a table. Ranged tests swap in a bullet that stays where it
 * was launched until the test calls Hit. Random start delays are made repeatable by seeding the
 * generator just before the attack draws from it.
 */
#include "AttackFixture.h"

#include "game/characters/attack/BulletFly.h"

#include "engine/kernel/Log.h"
#include "engine/scene/Template.h"

#include <gmock/gmock.h>

#include <cmath>

namespace attack_test {
namespace {

using ::testing::ElementsAre;

// A bullet that flies nowhere: the test says when it hits.
class TestBullet final : public game::BulletFly {
public:
    // Static because the settings launch the bullets and the test holds none of them beforehand.
    // The count outlives a single test, so it has to go back to 0 before a new one reads it.
    static inline int launched = 0;
    game::RangeAttackSettingsDto flight;
    void Init(const game::RangeAttackSettingsDto &data) override {
        // Kept so that Hit can send the same data back later, and so that a test can read the
        // offset, side and target the settings chose.
        flight = data;
        ++launched;
    }
    // The subscribers run inside this call, so damage, splash and effects can be checked straight
    // after it.
    void Hit() { _onHit.OnNext(flight); }
};

// Marks the copies of an effect template.
class Marker final : public engine::Component {};

// Adds bullet and effect templates to the battle level, with helpers that find the launched
// bullets, count effect copies by name and note hit times.
class AttackSettingsFixture : public AttackFixture {
protected:
    AttackSettingsFixture() {
        registry.Type<TestBullet>("TestBullet");
        registry.Type<Marker>("Marker");
        TestBullet::launched = 0;
    }
    const engine::Template &MarkedTemplate(const std::string &name) {
        auto root = std::make_unique<engine::SceneObject>(name);
        root->AddComponent<Marker>();
        // The template sits behind its own pointer in the fixture's list, so the returned
        // reference stays good when more templates are added and settings may hold its address for
        // the rest of the test.
        return *ownedTemplates.emplace_back(std::make_unique<engine::Template>(std::move(root)));
    }
    const engine::Template &BulletTemplate() {
        auto root = std::make_unique<engine::SceneObject>("Arrow");
        root->AddComponent<TestBullet>();
        return *ownedTemplates.emplace_back(std::make_unique<engine::Template>(std::move(root)));
    }
    std::vector<TestBullet *> Bullets() { return scenes->FindObjectsOfType<TestBullet>(); }
    size_t CountNamed(const std::string &prefix) {
        size_t count = 0;
        // rfind with position 0 can match only at the start, which makes this a prefix test: a
        // copy whose name carries a suffix after the template's name still counts.
        for (Marker *marker : scenes->FindObjectsOfType<Marker>())
            count += marker->GameObject().Name().rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }
    // When each unit is hit, by the tween clock.
    void NoteHits(game::CharacterView &unit, std::vector<double> &times) {
        // The callback keeps a reference to the caller's vector, which must therefore stay in
        // place for as long as the unit can be hit. The time noted is the fixture's clock, which
        // moves only in Advance.
        unit.OnDamage().Subscribe([this, &times](const game::DamageData &) { times.push_back(clock); }).AddTo(taps);
    }
};

// ---- the timed sweep ----

struct SweepRow {
    const char *name;
    // Works as the length of the whole strike in seconds; the two percentages below are shares of
    // it. With 2.0 and a windup of 10 the first hit is due at 0.2 s.
    float attackSpeed;
    float windup;
    float post;
    std::vector<float> lateral;  // each target's offset to the attacker's right, one unit ahead
    std::vector<double> hitTime; // when each is hit
};

// GoogleTest finds this overload through the row's namespace and prints the name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const SweepRow &row, std::ostream *out) {
    *out << row.name;
}

class Sweep : public AttackSettingsFixture, public ::testing::WithParamInterface<SweepRow> {};

// The time left between windup and post is shared out evenly: the gap between hits is attackSpeed
// x (100 - windup - post) / 100 / number of targets. The first hit lands when the windup ends, on
// the rightmost target, and the others follow towards the left.
TEST_P(Sweep, HitsRightToLeftAtTheWeaponsPace) {
    const SweepRow &row = GetParam();
    auto &attacker = Fighter("Knight", {0, 0, 0});
    attacker.Blackboard()->Set("AttackSpeed", row.attackSpeed);
    // Sized in full before the loop because the subscriptions keep references to its elements;
    // growing it afterwards would leave them dangling.
    std::vector<std::vector<double>> hits(row.lateral.size());
    std::vector<character_test::TestCharacterView *> enemies;
    for (size_t i = 0; i < row.lateral.size(); ++i) {
        // Each raider stands 0.1 further ahead than the one before, so two with the same lateral
        // offset do not share one spot.
        auto &enemy = Fighter("Raider" + std::to_string(i), {row.lateral[i], 0, 1.0f + 0.1f * i}, true);
        NoteHits(enemy, hits[i]);
        enemies.push_back(&enemy);
    }
    auto settings = Melee();
    settings->shouldUseSplashDamage = true;
    settings->shouldSkipAnimationAttackEvent = true;
    settings->Attack(attacker, *enemies[0], 5.0f, nullptr, &Blade(row.windup, row.post));

    // Half a strike longer than the strike itself, so a late or repeated hit would also show up in
    // the count.
    Advance(1.5 * row.attackSpeed);
    for (size_t i = 0; i < hits.size(); ++i) {
        ASSERT_EQ(hits[i].size(), 1u) << "target " << i << " is hit once";
        // The clock moves in steps of 0.001 s, so a hit can be noted up to about one step after
        // its exact time.
        EXPECT_NEAR(hits[i][0], row.hitTime[i], 0.0015) << "target " << i;
    }
}

// ThreeTargets leaves 40 percent of 1 s for three targets, a gap of 0.1333 s: 0.3, 0.4333 and
// 0.5667. SlowerStrike leaves 50 percent of 2 s for two, a gap of 0.5 s, so the right target is
// hit at 0.2 and the left at 0.7. In EqualKeysBothHit the two targets straight ahead take separate
// slots, the one listed later going first.
INSTANTIATE_TEST_SUITE_P(
    MeleeAttackSettings, Sweep,
    ::testing::Values(SweepRow{"ThreeTargets", 1.0f, 30.0f, 30.0f, {1.0f, 0.0f, -1.0f}, {0.3, 0.4333, 0.5667}},
                      SweepRow{"EqualKeysBothHit", 1.0f, 30.0f, 30.0f, {0.0f, 1.0f, 0.0f}, {0.5667, 0.3, 0.4333}},
                      SweepRow{"SlowerStrike", 2.0f, 10.0f, 40.0f, {-1.0f, 1.0f}, {0.7, 0.2}},
                      SweepRow{"OneTarget", 1.0f, 30.0f, 30.0f, {0.5f}, {0.3}}),
    [](const auto &info) { return std::string(info.param.name); });

// The scale drops to zero after the sweep has been scheduled, so this covers a strike already
// under way. StepSeconds is used because Advance feeds the tween runner its own time steps and
// would pass the time scale by. The fixture's clock stands still here, so the number of hits is
// checked and not their times.
TEST_F(AttackSettingsFixture, ASweepAtTimeScaleZeroLandsNothingAndLandsWhenTimeRuns) {
    auto &attacker = Fighter("Knight", {0, 0, 0});
    auto &enemy = Fighter("Raider", {0, 0, 1}, true);
    std::vector<double> hits;
    NoteHits(enemy, hits);
    auto settings = Melee();
    settings->shouldSkipAnimationAttackEvent = true;
    settings->Attack(attacker, enemy, 5.0f, nullptr, &Blade(30.0f, 30.0f));
    time.SetTimeScale(0.0f);
    StepSeconds(3.0);
    EXPECT_TRUE(hits.empty()) << "sweep hits count game time";
    time.SetTimeScale(1.0f);
    StepSeconds(1.0);
    EXPECT_EQ(hits.size(), 1u);
}

// Two attacks go through the same settings object and one error is expected in total, so the
// second failure must stay quiet. Time still runs on afterwards to show that no sweep was
// scheduled.
TEST_F(AttackSettingsFixture, ASweepWithoutAWeaponInHandLogsOnceAndHitsNothing) {
    auto &attacker = Fighter("Knight", {0, 0, 0});
    Post &post = MakePost("Post", {0, 0, 1});
    auto settings = Melee();
    settings->shouldSkipAnimationAttackEvent = true;
    engine::LogCapture log;
    settings->Attack(attacker, post, 5.0f, nullptr, nullptr);
    settings->Attack(attacker, post, 5.0f, nullptr, nullptr);
    Advance(2.0);
    EXPECT_TRUE(post.damages.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("[MeleeAttackSettings]"));
}

TEST_F(AttackSettingsFixture, AStartedSweepLandsAfterItsAttackerIsGone) {
    auto &attacker = Fighter("Knight", {0, 0, 0});
    Post &post = MakePost("Post", {0, 0, 1});
    auto settings = Melee();
    settings->shouldSkipAnimationAttackEvent = true;
    settings->Attack(attacker, post, 5.0f, nullptr, &Blade(30.0f, 30.0f));
    // The attacker goes at time 0, well before the windup of a sweep ends, so the hit has to land
    // without it. The damage must then carry a null attacker, since a kept pointer would refer to
    // a destroyed object.
    scenes->DestroyImmediate(static_cast<engine::Component &>(attacker).GameObject());
    Advance(1.0);
    ASSERT_EQ(post.damages.size(), 1u);
    EXPECT_EQ(post.attackers[0], nullptr) << "a gone attacker is no dangling attacker";
}

// ---- the event attack and its splash ----

struct SplashRow {
    const char *name;
    bool isSweep;
    // Whether the gate, the target passed to Attack, takes damage itself. It is in neither
    // building list of the registry double, so a splash search there cannot find it.
    bool buildingHit;
};

void PrintTo(const SplashRow &row, std::ostream *out) {
    *out << row.name;
}

class SplashOnBuilding : public AttackSettingsFixture, public ::testing::WithParamInterface<SplashRow> {};

// Each raider tests one limit. The one behind is 1.5 away, close enough but outside the half
// circle; the far one is straight ahead but 5 away; left and right are about 1.41 away and inside
// both limits.
TEST_P(SplashOnBuilding, HitsTheUnitsInTheSector) {
    auto &attacker = Fighter("Knight", {0, 0, 0});
    auto &left = Fighter("RaiderLeft", {-1, 0, 1}, true);
    auto &right = Fighter("RaiderRight", {1, 0, 1}, true);
    auto &behind = Fighter("RaiderBehind", {0, 0, -1.5f}, true);
    auto &far = Fighter("RaiderFar", {0, 0, 5}, true);
    game::OcBuildingTarget &gate = Building("Gate", {0, 0, 1.5f});
    int buildingHits = 0;
    gate.OnApplyDamage().Subscribe([&](const game::DamageData &) { ++buildingHits; }).AddTo(taps);
    std::vector<double> leftHits, rightHits, behindHits, farHits;
    NoteHits(left, leftHits);
    NoteHits(right, rightHits);
    NoteHits(behind, behindHits);
    NoteHits(far, farHits);

    auto settings = Melee();
    settings->shouldUseSplashDamage = true;
    settings->shouldSkipAnimationAttackEvent = GetParam().isSweep;
    int reports = 0;
    // The event attack does its work inside this call, while the timed sweep needs the Advance
    // below before anything lands.
    settings->Attack(
        attacker, gate, 5.0f, [&](const game::HitData &) { ++reports; }, &Blade(30.0f, 30.0f));
    Advance(1.5);

    EXPECT_EQ(leftHits.size(), 1u);
    EXPECT_EQ(rightHits.size(), 1u);
    EXPECT_TRUE(behindHits.empty()) << "outside the 180 degree sector";
    EXPECT_TRUE(farHits.empty()) << "beyond the splash range";
    EXPECT_EQ(buildingHits, GetParam().buildingHit ? 1 : 0);
    EXPECT_EQ(reports, GetParam().isSweep ? 0 : 1) << "only the event attack reports its hit";
}

INSTANTIATE_TEST_SUITE_P(MeleeAttackSettings, SplashOnBuilding,
                         ::testing::Values(SplashRow{"FromTheAnimationEvent", false, false},
                                           SplashRow{"TimedSweepAddsTheBuilding", true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The reported pointer is read after Attack has returned, so the list must belong to the settings
// and not be a temporary of the call. The event attack also works with no weapon, unlike the timed
// sweep, which needs one for its timing.
TEST_F(AttackSettingsFixture, TheEventAttackReportsItsTargetsInTheSettingsOwnList) {
    auto &attacker = Fighter("Knight", {0, 0, 0});
    Post &post = MakePost("Post", {0, 0, 1});
    auto settings = Melee();
    const std::vector<game::ITargetDamage *> *reported = nullptr;
    std::string text;
    settings->Attack(
        attacker, post, 7.5f,
        [&](const game::HitData &hit) {
            reported = hit.TargetDamages;
            text = hit.DamageData.ToString();
        },
        nullptr);
    ASSERT_NE(reported, nullptr);
    EXPECT_THAT(*reported, ElementsAre(&post));
    EXPECT_THAT(post.damages, ElementsAre(7.5f));
    EXPECT_EQ(text, "Damage: 7.5, Damaging: Knight");
}

// ---- the random start delay ----

// A seed whose first draw in [-bound, bound] is above 0 (or not), and that draw.
std::pair<uint64_t, float> SeedDrawing(bool positive, float bound) {
    // Tries seeds in turn with no upper limit, so a positive draw needs a bound above 0.05 or the
    // loop would not end. The generator is left one draw further on, which is why callers seed it
    // again with the result.
    for (uint64_t seed = 1;; ++seed) {
        engine::Random::Seed(seed);
        const float draw = engine::Random::Range(-bound, bound);
        // Draws between 0 and 0.05 are refused for both answers: 0.03 is too short a wait to test
        // and is not at or below zero either. The margin keeps draw - 0.01 a real stretch of
        // waiting.
        if ((draw > 0.05f) == positive && (positive || draw <= 0.0f))
            return {seed, draw};
    }
}

TEST_F(AttackSettingsFixture, ADrawAtOrBelowZeroStartsAtOnceAndAPositiveOneWaitsThatLong) {
    auto &attacker = Fighter("Knight", {0, 0, 0});
    Post &post = MakePost("Post", {0, 0, 1});
    auto settings = Melee();
    settings->startAttackRandomDelay = 0.5f;

    // Seeding again makes the delay drawn inside Attack the very number SeedDrawing found.
    engine::Random::Seed(SeedDrawing(false, 0.5f).first);
    settings->Attack(attacker, post, 1.0f, nullptr, nullptr);
    EXPECT_EQ(post.damages.size(), 1u) << "no delay for a draw at or below 0";

    const auto [seed, draw] = SeedDrawing(true, 0.5f);
    engine::Random::Seed(seed);
    settings->Attack(attacker, post, 2.0f, nullptr, nullptr);
    EXPECT_EQ(post.damages.size(), 1u);
    // Stops 0.01 s short of the drawn delay, and the next Advance ends 0.01 s past it, which
    // brackets the start from both sides.
    Advance(draw - 0.01);
    EXPECT_EQ(post.damages.size(), 1u) << "still waiting for " << draw << " s";
    Advance(0.02);
    EXPECT_THAT(post.damages, ElementsAre(1.0f, 2.0f));
}

TEST_F(AttackSettingsFixture, ASecondAttackThroughTheSameSettingsCancelsTheWaitingStart) {
    auto &attacker = Fighter("Knight", {0, 0, 0});
    Post &first = MakePost("First", {0, 0, 1});
    Post &second = MakePost("Second", {0, 0, 1});
    auto settings = Melee();
    settings->startAttackRandomDelay = 0.5f;
    engine::Random::Seed(SeedDrawing(true, 0.5f).first);
    settings->Attack(attacker, first, 1.0f, nullptr, nullptr);
    ASSERT_TRUE(settings->HasPendingStart());
    // The same seed gives the second attack the same positive delay, so it waits as well. One
    // second is longer than the largest possible delay of 0.5 s, so both posts would be hit if the
    // first start were still alive.
    engine::Random::Seed(SeedDrawing(true, 0.5f).first);
    settings->Attack(attacker, second, 1.0f, nullptr, nullptr);
    Advance(1.0);
    EXPECT_TRUE(first.damages.empty()) << "the waiting start was cancelled";
    EXPECT_EQ(second.damages.size(), 1u);
}

// ---- bullets ----

struct VolleyRow {
    const char *name;
    int bulletsCount;
    int fired;
};

void PrintTo(const VolleyRow &row, std::ostream *out) {
    *out << row.name;
}

class Volley : public AttackSettingsFixture, public ::testing::WithParamInterface<VolleyRow> {};

// A count of 0 still fires one bullet, while -1 fires none. With 3, the post is damaged three
// times and OnBulletHit fires three times, but the callback given to Attack runs for the first hit
// alone.
TEST_P(Volley, FiresItsBulletsAndReportsOnlyTheFirstHit) {
    Shooter &tower = MakeShooter("Tower", {0, 0, 0});
    Post &post = MakePost("Post", {0, 0, 4});
    auto settings = Ranged();
    settings->_bullet = &BulletTemplate();
    settings->builletsCount = GetParam().bulletsCount;
    int reports = 0;
    int events = 0;
    settings->OnBulletHit().Subscribe([&](engine::Unit) { ++events; }).AddTo(taps);
    settings->Attack(
        tower, post, 3.0f, [&](const game::HitData &) { ++reports; }, nullptr);
    ASSERT_EQ(TestBullet::launched, GetParam().fired);
    for (TestBullet *bullet : Bullets()) {
        // The muzzle is a child of the tower, raised by 1, and the tower stands at the origin.
        EXPECT_EQ(bullet->GetTransform().Position(), glm::vec3(0, 1, 0)) << "from the spawn point";
        bullet->Hit();
    }
    EXPECT_EQ(events, GetParam().fired) << "one event per bullet hit";
    EXPECT_EQ(reports, GetParam().fired > 0 ? 1 : 0) << "one report per volley";
    EXPECT_EQ(post.damages.size(), static_cast<size_t>(GetParam().fired));
}

INSTANTIATE_TEST_SUITE_P(RangeAttackSettings, Volley,
                         ::testing::Values(VolleyRow{"ZeroFiresOne", 0, 1}, VolleyRow{"NegativeFiresNone", -1, 0},
                                           VolleyRow{"ThreeReportOnce", 3, 3}),
                         [](const auto &info) { return std::string(info.param.name); });

// Twenty bullets make it practically certain that some offset is not zero; without that last
// check, a scatter that did nothing would pass too.
TEST_F(AttackSettingsFixture, ScatterStaysInItsSphereWithNoDepthOffset) {
    Shooter &tower = MakeShooter("Tower", {0, 0, 0});
    Post &post = MakePost("Post", {0, 0, 4});
    auto settings = Ranged();
    settings->_bullet = &BulletTemplate();
    settings->builletsCount = 20;
    settings->SetScatter(2);
    settings->Attack(tower, post, 3.0f, nullptr, nullptr);
    bool anyOffset = false;
    for (TestBullet *bullet : Bullets()) {
        const glm::vec3 offset = bullet->flight.TargetDamageOffset;
        EXPECT_EQ(offset.z, 0.0f);
        EXPECT_LE(glm::length(offset), 2.0f + 1e-4f);
        anyOffset = anyOffset || glm::length(offset) > 0.0f;
        EXPECT_FALSE(bullet->flight.AttackerIsEnemy);
        EXPECT_EQ(bullet->flight.TargetDamage, &post);
    }
    EXPECT_TRUE(anyOffset);
}

TEST_F(AttackSettingsFixture, BadRangedSetUpsLogOneClearLineAndFireNothing) {
    struct Case {
        const char *line;
        bool withSpawnPoint;
        bool withPool;
        bool withBullet;
    };
    // Each row leaves out exactly one requirement, so the logged line can be tied to it.
    for (const Case &c : {Case{"[RangeAttackSettings] error not set BulletSpawnPoint for Tower", false, true, true},
                          Case{"[RangeAttackSettings] error : _poolController == null", true, false, true},
                          Case{"[RangeAttackSettings] no bullet template is set", true, true, false}}) {
        SCOPED_TRACE(c.line);
        // The three cases share one test and one static counter, so it is cleared for each of
        // them.
        TestBullet::launched = 0;
        Shooter &tower = MakeShooter("Tower", {0, 0, 0}, c.withSpawnPoint);
        Post &post = MakePost("Post", {0, 0, 4});
        // Built by hand instead of through Ranged, which would inject the scope and so supply the
        // pool that the second case must lack.
        auto settings = std::make_unique<game::RangeAttackSettings>();
        settings->startAttackRandomDelay = 0.0f;
        if (c.withPool)
            settings->Inject(*attackScope);
        if (c.withBullet)
            settings->_bullet = &BulletTemplate();
        engine::LogCapture log;
        settings->Attack(tower, post, 3.0f, nullptr, nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(TestBullet::launched, 0);
    }
}

// The splash is centred on the bullet, at (0, 1, 4). The edge raider is 1.9 away on the ground but
// about 2.15 away when height is counted, so its hit shows that height is ignored. The far raider
// at 3.5 would be hit if the redefined range of 10 were used.
TEST_F(AttackSettingsFixture, ASplashHitsEveryoneInItsOwnRangeWithItsEffectAndIgnoresARedefinedRange) {
    Shooter &tower = MakeShooter("Tower", {0, 0, 0});
    auto &near = Fighter("RaiderNear", {0.5f, 0, 4}, true);
    auto &edge = Fighter("RaiderEdge", {0, 0, 5.9f}, true);
    auto &far = Fighter("RaiderFar", {0, 0, 7.5f}, true);
    auto &friendly = Fighter("Archer", {0, 0, 4.5f});
    game::OcBuildingTarget &camp = Building("Camp", {1, 0, 4});
    // The double hands out this list when asked with isEnemy true, so the search has to ask for
    // the side being hit and not the shooter's.
    targets.enemyBuildings.push_back(&camp);
    int campHits = 0;
    camp.OnApplyDamage().Subscribe([&](const game::DamageData &) { ++campHits; }).AddTo(taps);
    std::vector<double> nearHits, edgeHits, farHits, friendHits;
    NoteHits(near, nearHits);
    NoteHits(edge, edgeHits);
    NoteHits(far, farHits);
    NoteHits(friendly, friendHits);

    auto settings = Ranged();
    settings->_bullet = &BulletTemplate();
    settings->shouldUseSplashDamage = true;
    settings->splashRange = 2.0f;
    settings->splashVfx = &MarkedTemplate("Splash");
    settings->vfxHit = &MarkedTemplate("Spark");
    settings->RedefineSplashRange(10.0f);
    EXPECT_EQ(settings->SplashRange(), 2.0f) << "a redefined range is ignored";
    settings->Attack(tower, near, 3.0f, nullptr, nullptr);
    ASSERT_EQ(Bullets().size(), 1u);
    TestBullet &bullet = *Bullets()[0];
    // The test bullet does not move by itself, so it is put at the point of impact before it hits.
    bullet.GetTransform().SetPosition({0, 1, 4});
    bullet.Hit();

    // The near raider is both the target and inside the splash, yet takes one hit and not two.
    EXPECT_EQ(nearHits.size(), 1u);
    EXPECT_EQ(edgeHits.size(), 1u) << "within 2 of the hit point in the ground plane";
    EXPECT_TRUE(farHits.empty());
    EXPECT_TRUE(friendHits.empty()) << "the shooter's own side is spared";
    EXPECT_EQ(campHits, 1);
    // One effect of each kind per impact, however many targets the splash reaches.
    EXPECT_EQ(CountNamed("Splash"), 1u);
    EXPECT_EQ(CountNamed("Spark"), 1u);
    EXPECT_FALSE(bullet.Enabled()) << "a bullet that hit flies no more";
}

// ---- the splash by physics ----

TEST_F(AttackSettingsFixture, ThePhysicsSplashHitsTheOtherSidesCollidersInTheSectorOnce) {
    auto &attacker = Fighter("Knight", {0, 0, 0});
    auto &ahead = Fighter("RaiderAhead", {0.5f, 0, 1.5f}, true);
    auto &behind = Fighter("RaiderBehind", {0, 0, -1.5f}, true);
    auto &far = Fighter("RaiderFar", {0, 0, 6}, true);
    auto &sensed = Fighter("RaiderSensed", {-1, 0, 1}, true);
    auto &friendly = Fighter("Squire", {1, 0, 1});
    // Puts a sphere collider on the unit's own object. The cast selects the engine::Component base
    // to reach that object.
    auto collide = [](game::CharacterView &unit, bool isTrigger) {
        auto &body = static_cast<engine::Component &>(unit).GameObject().AddComponent<engine::SphereCollider>();
        body.isTrigger = isTrigger;
        return &body;
    };
    collide(ahead, false);
    engine::SceneObject &arm = scenes->CreateObject("Arm");
    arm.GetTransform().SetParent(&static_cast<engine::Component &>(ahead).GetTransform(), false);
    arm.AddComponent<engine::SphereCollider>(); // a second collider of the same unit
    // The arm is a separate object with its own layer, so it is put on the enemy layer for the
    // query to meet the same unit twice.
    arm.SetLayer(engine::Layers::NameToLayer("Enemy"));
    collide(behind, false);
    collide(far, false);
    collide(sensed, true);
    collide(friendly, false);
    // The splash asks the physics world, so a step runs after the colliders are added and before
    // the query.
    physics.FixedStep();
    std::vector<double> aheadHits, behindHits, farHits, sensedHits, friendHits;
    NoteHits(ahead, aheadHits);
    NoteHits(behind, behindHits);
    NoteHits(far, farHits);
    NoteHits(sensed, sensedHits);
    NoteHits(friendly, friendHits);

    // No time is advanced afterwards: the hits land inside the call, and the temporary settings
    // object is gone once the statement ends.
    Melee()->ApplySplashDamageByPhysics(attacker, 3.0f, 180.0f, 4.0f);

    EXPECT_EQ(aheadHits.size(), 1u) << "one hit per unit, whatever its colliders";
    EXPECT_TRUE(behindHits.empty()) << "outside the sector";
    EXPECT_TRUE(farHits.empty()) << "outside the sphere";
    EXPECT_TRUE(sensedHits.empty()) << "trigger colliders are ignored";
    EXPECT_TRUE(friendHits.empty()) << "only the other side's layer";
}

} // namespace
} // namespace attack_test
