#pragma once
// A small battle level for the attack cycle and the target search: the
// character view's level, a registry double holding the two sides and the
// building targets, a collectable-registry double, hittable posts that note
// when and how hard they are hit, and a scope child that hands attack
// settings those doubles. The tween clock is advanced by hand.

#include "../CharacterViewFixture.h"

#include "game/buildings/components/OcBuildingTarget.h"
#include "game/characters/attack/IAttacking.h"
#include "game/characters/attack/ITargetDamage.h"
#include "game/characters/attack/MeleeAttackSettings.h"
#include "game/characters/attack/RangeAttackSettings.h"
#include "game/characters/attack/WeaponData.h"
#include "game/characters/attack/WeaponView.h"
#include "game/config/collectables/ICollectedResourceController.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Random.h"

#include <memory>
#include <string>
#include <vector>

namespace attack_test {

// The registry as the attack settings see it: the two sides and the building targets.
class FakeTargets final : public game::ICharactersController {
public:
    std::vector<game::CharacterView *> players;
    std::vector<game::CharacterView *> enemies;
    std::vector<game::OcBuildingTarget *> playerBuildings;
    std::vector<game::OcBuildingTarget *> enemyBuildings;

    game::CharacterView *PlayerMain() const override { return nullptr; }
    engine::Transform *PlayerMainTransform() const override { return nullptr; }
    void ReapplyMainPlayerNavmeshPosition() override {}
    void SpawnCharacterFromSaveData(game::CharacterView &) override {}
    const std::vector<game::CharacterView *> &GetTargets(bool isEnemy) override { return isEnemy ? players : enemies; }
    const std::vector<game::OcBuildingTarget *> &GetNearestBuildings(const glm::vec3 &, bool isEnemy) override {
        return isEnemy ? enemyBuildings : playerBuildings;
    }
    const std::vector<game::OcBuildingTarget *> &GetNearestPriorityBuildings(bool isEnemy) override {
        return isEnemy ? enemyBuildings : playerBuildings;
    }
};

// The collectables "found" in a sector are whatever the test lists.
class FakeCollectables final : public game::ICollectedResourceController {
public:
    ResourceList inSector;
    engine::Observable<game::CollectedResource *> OnRepair() const override { return _repair.AsObservable(); }
    void CheckRwChest(game::RwChestPlacement &) override {}
    game::CollectedResource *GetNearestMiningResource(const glm::vec3 &) override { return nullptr; }
    game::CollectedResource *GetNearestMiningResourceByType(const glm::vec3 &, std::string_view) override {
        return nullptr;
    }
    const ResourceList &GetNearestMiningResourcesByAngleRange(const glm::vec3 &, const glm::vec3 &, float,
                                                              float) override {
        return inSector;
    }

private:
    engine::Subject<game::CollectedResource *> _repair;
};

// A hittable post that notes each hit's damage and the tween clock's time.
class Post final : public engine::Component, public game::ITargetDamage {
public:
    const double *clock = nullptr;
    std::vector<float> damages;
    std::vector<double> times;
    std::vector<game::IAttacking *> attackers;

    engine::SceneObject &TargetGo() const override { return GameObject(); }
    bool IsTowerCharacter() const override { return false; }
    glm::vec3 GetTargetPoint() const override { return GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f); }
    float AttackDistanceOffset() const override { return 0.5f; }
    void ApplyDamage(const game::DamageData &data) override {
        damages.push_back(data.Damage);
        times.push_back(clock != nullptr ? *clock : 0.0);
        attackers.push_back(data.Damaging);
    }
};

// An attacker that is no unit (a tower, a ballista): a transform and a spawn point.
class Shooter final : public engine::Component, public game::IAttacking {
public:
    engine::ObjectRef<engine::Transform> spawnPoint;
    bool isEnemy = false;
    float attackSpeed = 1.0f;

    engine::Transform *AttackingTransform() const override { return &GetTransform(); }
    bool ShouldIgnoreRaycastToTarget() const override { return false; }
    engine::Transform *BulletSpawnPoint() const override { return spawnPoint.Get(); }
    bool IsEnemy() const override { return isEnemy; }
    float AttackSpeed() const override { return attackSpeed; }
};

class AttackFixture : public character_test::CharacterViewFixture {
protected:
    AttackFixture() {
        engine::Random::Seed(20261228);
        attackScope = scope.CreateChild("Attack");
        attackScope->Bind<game::ICharactersController>().FromInstance(&targets);
        attackScope->Bind<game::ICollectedResourceController>().FromInstance(&collectables);
        attackScope->Build();
    }

    // The main tween runner, which runs attack delays and sweep hits, by hand.
    void Advance(double seconds, double step = 0.001) {
        for (double left = seconds; left > 1e-9; left -= step) {
            const double dt = left < step ? left : step;
            clock += dt;
            engine::TweenRunner::Main().Update(static_cast<float>(dt), static_cast<float>(dt));
        }
    }

    Post &MakePost(const std::string &name, glm::vec3 position) {
        engine::SceneObject &object = scenes->CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto &post = object.AddComponent<Post>();
        post.clock = &clock;
        return post;
    }
    Shooter &MakeShooter(const std::string &name, glm::vec3 position, bool withSpawnPoint = true) {
        engine::SceneObject &object = scenes->CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto &shooter = object.AddComponent<Shooter>();
        if (withSpawnPoint) {
            engine::SceneObject &muzzle = scenes->CreateObject(name + " muzzle");
            muzzle.GetTransform().SetParent(&object.GetTransform(), false);
            muzzle.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
            shooter.spawnPoint = &muzzle.GetTransform();
        }
        return shooter;
    }
    // A wall on "Default" between points, as the level geometry.
    engine::BoxCollider &Wall(glm::vec3 centre, glm::vec3 size) {
        engine::SceneObject &object = scenes->CreateObject("Wall");
        object.GetTransform().SetPosition(centre);
        auto &box = object.AddComponent<engine::BoxCollider>();
        box.size = size;
        physics.FixedStep();
        return box;
    }
    // A weapon model in hand whose definition times the sweep.
    game::WeaponView &Blade(float windupPercent, float postPercent) {
        engine::SceneObject &object = scenes->CreateObject("Blade");
        auto &view = object.AddComponent<game::WeaponView>();
        auto weapon = std::make_unique<game::WeaponData>();
        weapon->DurationWindupAttackPercents = windupPercent;
        weapon->DurationPostAttackPercent = postPercent;
        view.SetData(std::move(weapon));
        return view;
    }
    std::unique_ptr<game::MeleeAttackSettings> Melee() {
        auto settings = std::make_unique<game::MeleeAttackSettings>();
        settings->startAttackRandomDelay = 0.0f;
        settings->Inject(*attackScope);
        return settings;
    }
    std::unique_ptr<game::RangeAttackSettings> Ranged() {
        auto settings = std::make_unique<game::RangeAttackSettings>();
        settings->startAttackRandomDelay = 0.0f;
        settings->Inject(*attackScope);
        return settings;
    }
    // A building target beside its own building view's object.
    game::OcBuildingTarget &Building(const std::string &name, glm::vec3 position) {
        engine::SceneObject &object = scenes->CreateObject(name);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<game::OcBuildingTarget>();
    }
    // A unit of the side, placed, with the definition's settings copied for it.
    character_test::TestCharacterView &Fighter(const std::string &name, glm::vec3 position, bool isEnemy = false,
                                               bool isLeader = false) {
        UnitOptions options;
        options.isEnemy = isEnemy;
        options.isLeader = isLeader;
        auto &view = MakeUnit(name, options);
        view.runsAttackCycle = true;
        view.GetTransform().SetPosition(position);
        Inject(view);
        factory.Create(view, nullptr, characters);
        view.InjectAttackSettings(*attackScope);
        (isEnemy ? targets.enemies : targets.players).push_back(&view);
        physics.FixedStep();
        return view;
    }

    FakeTargets targets;
    FakeCollectables collectables;
    std::unique_ptr<engine::Scope> attackScope;
    double clock = 0.0;
};

} // namespace attack_test
