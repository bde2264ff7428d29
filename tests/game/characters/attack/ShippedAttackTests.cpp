// The shipped attack settings under the real loaders, and units of the
// shipped definitions with their own copies in the shipped level scope.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/characters/CharacterData.h"
#include "game/characters/CharacterView.h"
#include "game/characters/ICharacterFactory.h"
#include "game/characters/attack/BulletFly.h"
#include "game/characters/attack/ITargetDamage.h"
#include "game/characters/attack/MeleeAttackSettings.h"
#include "game/characters/attack/RangeAttackSettings.h"
#include "game/characters/attack/WeaponData.h"
#include "game/config/tables/GameConfig.h"

#include "engine/anim/Animator.h"
#include "engine/di/Injectors.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

#include <string>
#include <vector>

namespace shipped_test {
namespace {

// Checks the shipped attack data in two passes: the first loads each listed character and weapon
// definition and checks which settings it carries, the second builds bare units from the same
// character ids and has two of them attack. Both tests call LoadGame and then poll for the level
// scope, because the config and the injection come from it. The order of the unit lists matters,
// since the second test picks units by index. Dummy is the shared target, and its hit count ends
// the wait for the melee strike.
const std::vector<std::string> kMeleeUnits{"Leader", "Swordsman", "EnemySwordsman", "EnemyBoss"};
const std::vector<std::string> kRangedUnits{"Archer", "EnemyArcher"};
const std::vector<std::string> kWeaponIds{"Default", "Sword", "Axe", "Pickaxe", "Scissors", "FishingRod"};

// Something to hit, counting its hits.
class Dummy final : public engine::Component, public game::ITargetDamage {
public:
    // Goes up by one per ApplyDamage call whatever the damage data says, so it shows that a strike
    // landed, not how hard.
    int hits = 0;
    engine::SceneObject &TargetGo() const override { return GameObject(); }
    bool IsTowerCharacter() const override { return false; }
    glm::vec3 GetTargetPoint() const override { return GetTransform().Position() + glm::vec3(0, 1, 0); }
    float AttackDistanceOffset() const override { return 0.5f; }
    void ApplyDamage(const game::DamageData &) override { ++hits; }
};

class ShippedAttack : public ShippedLevel {
protected:
    // Can still be null right after LoadGame, so the tests poll it with RunUntil.
    engine::Scope *LevelScope() { return LevelScopeWith<game::ICharacterFactory>(); }
    // Assembles a unit by hand instead of asking the character factory. The animator, muzzle and
    // character data are set before the injection, so they are already there when it runs.
    game::CharacterView &UnitOf(engine::Scope &scope, const std::string &id) {
        auto *config = scope.TryResolve<game::GameConfig>();
        engine::SceneObject &object = services.scenes->CreateObject("Test" + id);
        object.AddComponent<engine::Animator>();
        engine::SceneObject &muzzle = services.scenes->CreateObject("Muzzle");
        muzzle.GetTransform().SetParent(&object.GetTransform(), false);
        auto &view = object.AddComponent<game::CharacterView>();
        view.characterData = config != nullptr ? config->GetCharacterDataById(id) : nullptr;
        view.bulletSpawnPoint = &muzzle.GetTransform();
        // An EXPECT, because gtest's ASSERT macros return from the function and so cannot be used
        // in one that returns a reference.
        EXPECT_EQ(engine::Injectors::Shared().Inject<engine::Component>(scope, view), engine::InjectResult::Injected);
        // A separate step after the general injection; the second test then expects
        // GetAttackSetting to differ from the definition's own settings object.
        view.InjectAttackSettings(scope);
        return view;
    }
};

TEST_F(ShippedAttack, EveryDefinitionAndWeaponLoadsWithItsSettings) {
    LoadGame();
    engine::Scope *scope = nullptr;
    // The lambda assigns the scope as well as testing it, so the pointer is ready for use once the
    // wait succeeds.
    ASSERT_TRUE(RunUntil([&] { return (scope = LevelScope()) != nullptr; }));
    auto *config = scope->TryResolve<game::GameConfig>();
    ASSERT_NE(config, nullptr);
    for (const std::string &id : kMeleeUnits) {
        const game::CharacterData *data = config->GetCharacterDataById(id);
        ASSERT_NE(data, nullptr) << id;
        // The cast gives null both for missing settings and for settings of another kind, so one
        // check covers both.
        EXPECT_NE(dynamic_cast<game::MeleeAttackSettings *>(data->AttackSettings()), nullptr) << id;
    }
    for (const std::string &id : kRangedUnits) {
        const game::CharacterData *data = config->GetCharacterDataById(id);
        ASSERT_NE(data, nullptr) << id;
        const auto *ranged = dynamic_cast<game::RangeAttackSettings *>(data->AttackSettings());
        ASSERT_NE(ranged, nullptr) << id;
        ASSERT_NE(ranged->Bullet(), nullptr) << id;
        // Looks at the root of the bullet template itself; no bullet is created here.
        EXPECT_NE(ranged->Bullet()->Root().GetComponent<game::BulletFly>(), nullptr) << id;
    }
    for (const std::string &id : kWeaponIds) {
        const auto *weapon = services.resources->Load<game::WeaponData>("Game/Weapons/" + id);
        ASSERT_NE(weapon, nullptr) << id;
        EXPECT_NE(weapon->AttackSettings(), nullptr) << id;
    }
    // Comes after the loops so that the report also covers the loads made in them.
    EXPECT_TRUE(services.resources->Report().IsEmpty()) << services.resources->Report().ToString();
    ExpectNoError();
}

TEST_F(ShippedAttack, EachUnitGetsItsOwnInjectedCopyAndStrikesWithIt) {
    LoadGame();
    engine::Scope *scope = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (scope = LevelScope()) != nullptr; }));
    // Drops what loading wrote, so the error check at the end sees only lines from the units and
    // their attacks.
    log.Clear();
    std::vector<game::CharacterView *> units;
    // Melee units go in first, which fixes the indices: 0 to 3 are melee, 4 and 5 ranged. So
    // units[1] is the Swordsman and units[4] the Archer.
    for (const std::string &id : kMeleeUnits)
        units.push_back(&UnitOf(*scope, id));
    for (const std::string &id : kRangedUnits)
        units.push_back(&UnitOf(*scope, id));
    for (game::CharacterView *unit : units) {
        ASSERT_NE(unit->GetAttackSetting(), nullptr) << unit->CharacterDataId();
        EXPECT_NE(unit->GetAttackSetting(), unit->CharacterData()->AttackSettings())
            << unit->CharacterDataId() << " holds its own copy";
    }
    game::CharacterView &swordsman = UnitOf(*scope, "Swordsman");
    EXPECT_NE(swordsman.GetAttackSetting(), units[1]->GetAttackSetting()) << "two swordsmen, two copies";

    engine::SceneObject &post = services.scenes->CreateObject("Post");
    post.GetTransform().SetPosition({0, 0, 1});
    auto &dummy = post.AddComponent<Dummy>();
    int reports = 0;
    swordsman.GetAttackSetting()->Attack(
        swordsman, dummy, 6.0f, [&](const game::HitData &) { ++reports; }, nullptr);
    EXPECT_TRUE(RunUntil([&] { return dummy.hits > 0; }, 30)) << "the copy strikes within its random delay";
    EXPECT_EQ(reports, 1);

    game::CharacterView &archer = *units[4];
    archer.GetAttackSetting()->Attack(archer, dummy, 4.0f, nullptr, nullptr);
    // Waits only until an arrow exists in the scene; whether it reaches the dummy is not checked.
    EXPECT_TRUE(RunUntil([&] { return !services.scenes->FindObjectsOfType<game::BulletFly>().empty(); }, 30))
        << "the copy's pool service fires the arrow";
    // The test units have no behaviour graph: each names only that.
    for (const engine::LogLine &line : log.Lines()) {
        // Other log levels are ignored, and no number of errors is required, only that each one
        // carries this text.
        if (line.level == engine::LogLevel::Error) {
            EXPECT_NE(line.text.find("no behaviour graph owner"), std::string::npos) << line.text;
        }
    }
}

} // namespace
} // namespace shipped_test
