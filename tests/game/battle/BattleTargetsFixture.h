/*
 * Sets up a level in which the target systems are run by hand and judged by the lines they leave.
 * Building and Target create and inject scene objects, RunSystems lets the two reactive systems
 * process them, and Hit applies damage straight to a target. The doubles and the bus taps write to
 * the journal inherited from the base fixture, so the order of effects across services can be
 * compared. A usual test makes its buildings, runs the systems, remembers the journal's size,
 * hits, and reads the new lines with Since.
 */
#pragma once
// A small battle level for the battle-target systems: the character view's
// level (real scene, signal bus, pool service, unit graphs and a
// hand-ticked clock) with buildings made in code, real entity providers, and
// recording doubles of the registry, the currency service, the mesh, the
// health bars and the attack settings. Signals, hits, drops and credits go
// into one journal.

#include "../characters/CharacterViewFixture.h"

#include "game/battle/BuildTargetAddedReactiveSystem.h"
#include "game/battle/BuildTargetRemovedReactiveSystem.h"
#include "game/battle/BuildingAttackExecuteSystem.h"
#include "game/battle/formations/Squad.h"
#include "game/buildings/components/BuildingComponentTypes.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/LevelView.h"
#include "game/buildings/components/OcBuildingAttack.h"
#include "game/buildings/components/OcBuildingTarget.h"
#include "game/buildings/components/OcCastleMainLevel.h"
#include "game/buildings/components/OcSquadRepair.h"
#include "game/characters/attack/IAttackSettings.h"
#include "game/characters/attack/ITargetDamage.h"
#include "game/characters/registry/NullCharactersController.h"
#include "game/core/level/INavMeshController.h"
#include "game/core/providers/BuildingsProvider.h"
#include "game/core/providers/TargetBuildingProvider.h"
#include "game/ui_framework/UiView.h"

#include "engine/reactive/Subject.h"

#include <memory>
#include <string>
#include <vector>

namespace battle_test {

using level_test::Journal;

// The scene object of a view (views also answer GameObject() as entity views).
inline engine::SceneObject &Obj(engine::Component &component) {
    // The qualified call picks the component's own version; on a view the plain name could also
    // mean the one from its entity side.
    return component.engine::Component::GameObject();
}

// The registry as the battle systems ask it: a leader, the two sides, and
// respawns and squad checks noted.
class BattleCharacters final : public game::NullCharactersController {
public:
    explicit BattleCharacters(Journal &journal) : _journal(journal) {}

    game::CharacterView *leader = nullptr;
    std::vector<game::CharacterView *> players;
    std::vector<game::CharacterView *> enemies;

    game::CharacterView *PlayerMain() const override { return leader; }
    const game::ICharactersController::CharacterList &Enemies() const override {
        // Rebuilt on every call because the interface's list type differs from the plain pointer
        // vector. The returned reference is to one shared member, so a second call overwrites what
        // an earlier caller is still holding.
        _enemyRefs.assign(enemies.begin(), enemies.end());
        return _enemyRefs;
    }
    // The flag describes the side that is asking: an enemy gets the players as targets, and a
    // player gets the enemies.
    const std::vector<game::CharacterView *> &GetTargets(bool isEnemy) override { return isEnemy ? players : enemies; }
    // Switches the object on for real, so code that checks for active characters sees it return;
    // health and position are left alone. A character named Guard that may fight gives "respawn
    // Guard battle".
    void RespawnCharacter(game::CharacterView &character, bool canBattle) override {
        Obj(character).SetActive(true);
        _journal.push_back("respawn " + Obj(character).Name() + (canBattle ? " battle" : ""));
    }
    // The squad is tested for null but not read, so any pointer will do. An enemy check with a
    // squad gives "squad check set enemy".
    void CheckSquadDefeated(game::Squad *squad, bool isEnemy) override {
        _journal.push_back(std::string("squad check") + (squad != nullptr ? " set" : "") + (isEnemy ? " enemy" : ""));
    }

private:
    Journal &_journal;
    mutable game::ICharactersController::CharacterList _enemyRefs;
};

// Drops and credits in the journal; gains published by hand.
class BattleCurrency final : public currency_test::RecordingCurrencyController {
public:
    explicit BattleCurrency(Journal &journal) : _journal(journal) {}
    // Notes the amount, the limit and the stacking, but not the position. No loot object is made,
    // so tests check the request and not what lies on the ground. The amount is dereferenced and
    // must not be null.
    void DropLootInGround(const game::CurrencyAmountPtr &amount, const glm::vec3 &, bool shouldStack,
                          int32_t maxInDrop) override {
        _journal.push_back("drop " + amount->ToString() + " in " + std::to_string(maxInDrop) +
                           (shouldStack ? " stacked" : ""));
    }
    // Does not publish on `gains`: a credit made by the systems does not come back to them as a
    // gain. A test that needs that event fires `gains` itself.
    void AddCurrency(const game::CurrencyAmountPtr &amount, bool playSound, bool, bool) override {
        _journal.push_back("credit " + amount->ToString() + (playSound ? " with sound" : ""));
    }
    engine::Observable<game::CurrencyAmountPtr> OnCurrencyAdd() const override { return gains.AsObservable(); }
    engine::Subject<game::CurrencyAmountPtr> gains;

private:
    Journal &_journal;
};

class NavJournal final : public game::INavMeshController {
public:
    explicit NavJournal(Journal &journal) : _journal(journal) {}
    // A completion is noted but not called, so work that depends on a finished mesh does not run.
    // A call with both options gives "nav build skip frame with completion".
    void BuildNavMesh(std::function<void()> complete, bool shouldSkipFrame) override {
        _journal.push_back(std::string("nav build") + (shouldSkipFrame ? " skip frame" : "") +
                           (complete ? " with completion" : ""));
    }
    void UpdateNavMeshNow(bool, std::function<void()>) override { _journal.push_back("nav update"); }

private:
    Journal &_journal;
};

class BarJournal final : public game::IUiCharactersIndicatorViewPresenter {
public:
    explicit BarJournal(Journal &journal) : _journal(journal) {}
    void ShowMaxStackIndicator(engine::Transform &) override {}
    void HideMaxStackIndicator() override {}
    void AddBuildingIndicator(game::GameEntity &entity) override { Note("bar on", entity); }
    void RemoveBuildingIndicator(game::GameEntity &entity) override { Note("bar off", entity); }
    void Hide() override {}
    void Show() override {}

private:
    void Note(const std::string &what, game::GameEntity &entity) {
        // The component is checked before it is read, and the view inside it may be empty as well;
        // either case gives "?" in place of a name, so a bar can still be noted for an entity
        // without a view.
        game::BuildingView *view = entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
        _journal.push_back(what + " " + (view != nullptr ? Obj(*view).Name() : "?"));
    }
    Journal &_journal;
};

// Attacks are noted with their target and damage, never performed.
class AttackJournal : public game::IAttackSettings {
public:
    explicit AttackJournal(Journal &journal) : _journal(journal) {}
    // Nothing in this class publishes to the subject, so subscribers are accepted but hear of no
    // hits.
    engine::Observable<engine::Unit> OnBulletHit() const override { return _hits.AsObservable(); }
    bool ShouldIgnoreRaycastToTarget() const override { return false; }
    float StartAttackRandomDelay() const override { return 0.0f; }
    bool ShouldAttackTowerCharactersFirst() const override { return false; }
    bool ShouldUseSplashDamage() const override { return false; }
    bool ShouldSkipAnimationAttackEvent() const override { return false; }
    float SplashRange() const override { return 0.0f; }
    float SplashAngle() const override { return 0.0f; }
    // The callback is noted but not run and the target's health does not change; tests apply
    // damage through Hit. The damage is cut to a whole number for the text, so 12.9 reads "for
    // 12".
    void Attack(game::IAttacking &, game::ITargetDamage &target, float damage,
                std::function<void(const game::HitData &)> onHit, game::WeaponView *weapon) override {
        _journal.push_back("shoot " + target.TargetGo().Name() + " for " + std::to_string(static_cast<int>(damage)) +
                           (onHit ? " with callback" : "") + (weapon != nullptr ? " with weapon" : ""));
    }
    void RedefineSplashRange(float) override {}
    void Inject(engine::Scope &) override {}

private:
    Journal &_journal;
    engine::Subject<engine::Unit> _hits;
};

class BattleTargetsFixture : public character_test::CharacterViewFixture {
protected:
    BattleTargetsFixture() {
        // Registration has to come before the first building is made, because Building injects its
        // view and expects that to succeed.
        game::UiView::RegisterType(registry);           // the base of the buildings' canvases
        game::RegisterBuildingComponentTypes(registry); // the run-time injection of buildings
        gems = &CurrencyWith("Gems", "");
        xp = &CurrencyWith("Xp", R"("isXp": true)");
        ballistaXp = &CurrencyWith("BallistaXp", R"("isBallistaXp": true)");
        Tap<game::SignalBuildingCastleMainDestroy>("castle main destroy");
        Tap<game::SignalBuildingDestroyComplete>("destroy complete");
        // Subscribed by hand, unlike the two taps above, because the line has to carry a value
        // from the signal. For a building made here under the name Tower it reads "in process
        // guid-Tower".
        bus.GetStream<game::SignalBuildingDestroyInProcess>()
            .Subscribe([this](const game::SignalBuildingDestroyInProcess &signal) {
                journal.push_back("in process " + signal.Guid);
            })
            .AddTo(taps);
        bus.GetStream<game::SignalBuildingLevelUp>()
            .Subscribe([this](const game::SignalBuildingLevelUp &signal) {
                journal.push_back("level up " + Obj(*signal.Building).Name());
            })
            .AddTo(taps);
    }
    // Runs while the bus, the scheduler and the doubles are still alive, since members are
    // destroyed after this body.
    ~BattleTargetsFixture() override { targetAdded.Dispose(); }

    game::CurrencyData &CurrencyWith(const std::string &id, const std::string &fields) {
        // Each currency has its own heap allocation, so the returned reference and the pointers
        // kept by the fixture stay valid as more are added.
        auto &currency = *currencies.emplace_back(std::make_unique<game::CurrencyData>());
        currency.SetIdentity(std::string(game::GameConfig::FolderCurrency) + "/" + id, id);
        std::vector<std::string> errors;
        // `fields` is the inside of a JSON object: for Xp the text becomes {"type":
        // "CurrencyData", "fields": {"isXp": true}}, and an empty argument leaves the object
        // without entries.
        currency.ReadJson(R"({"type": "CurrencyData", "fields": {)" + fields + "}}", id + ".json", errors);
        return currency;
    }
    // The amount stores the currency's address, so the currency has to outlive it; those made by
    // CurrencyWith last as long as the fixture.
    static game::CurrencyAmountPtr Amount(const game::CurrencyData &currency, int32_t units) {
        return std::make_shared<game::CurrencyAmount>(&currency, units);
    }

    // A building object at `position`, off while `setUp` adds its parts,
    // then on and injected as the level loader does.
    game::BuildingView &Building(const std::string &name, glm::vec3 position,
                                 const std::function<void(engine::SceneObject &)> &setUp, bool isEnemy = true) {
        engine::SceneObject &object = scenes->CreateObject(name);
        object.SetActive(false);
        object.GetTransform().SetPosition(position);
        // Derived from the name, so a test can predict it; two buildings of the same name would
        // share a guid.
        object.AddComponent<game::MapGuid>().SetGuid("guid-" + name);
        engine::SceneObject &lookObject = Child(object, "Look");
        auto &look = lookObject.AddComponent<game::LevelView>();
        game::LevelViewVo level;
        // One level with one piece of geometry, enough for the view's level of 1 set below.
        level.showGeometry.emplace_back(Child(lookObject, "Built"));
        look.levels.push_back(level);
        auto &view = object.AddComponent<game::BuildingView>();
        view.levelView = &look;
        view.isEnemy = isEnemy;
        view.level = 1;
        // Called after the view has its look, side and level, so a test's set-up can find the view
        // on the object and change those defaults.
        setUp(object);
        object.SetActive(true);
        // Comes after activation and before the view is returned, so callers receive an injected
        // building. A failed injection is reported here but does not stop the test.
        EXPECT_EQ(engine::Injectors::Shared().Inject<engine::Component>(scope, view), engine::InjectResult::Injected);
        return view;
    }
    game::BuildingView &Target(const std::string &name, glm::vec3 position = {},
                               const std::function<void(game::OcBuildingTarget &)> &setUp = {}) {
        return Building(name, position, [&](engine::SceneObject &object) {
            auto &target = object.AddComponent<game::OcBuildingTarget>();
            // Set before the caller's set-up runs, so 50 is a default that a test can replace.
            target.maxHealth = 50.0f;
            if (setUp)
                setUp(target);
        });
    }
    // Dereferences the component without a check, so it is meant for buildings that have one, such
    // as those made by Target.
    static game::OcBuildingTarget &TargetOf(game::BuildingView &view) {
        return *Obj(view).GetComponent<game::OcBuildingTarget>();
    }
    // The view must already be linked to an entity, because the pointer is dereferenced directly.
    static game::GameEntity &EntityOf(game::BuildingView &view) { return *view.Entity(); }
    engine::SceneObject &Child(engine::SceneObject &parent, const std::string &name, bool active = true) {
        engine::SceneObject &child = scenes->CreateObject(name);
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        child.SetActive(active);
        return child;
    }
    // A plain unit: a character view on its own, attackable, without graph or agent.
    game::CharacterView &Dummy(const std::string &name, glm::vec3 position) {
        engine::SceneObject &object = scenes->CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto &view = object.AddComponent<game::CharacterView>();
        view.SetCanBeAttacked(true);
        return view;
    }
    // The scene's objects of that name, in creation order.
    std::vector<engine::SceneObject *> Named(const std::string &name) const {
        std::vector<engine::SceneObject *> found;
        // Goes through the transforms because each scene object has one, which makes this a search
        // over objects of any kind. No match gives an empty vector.
        for (engine::Transform *transform : scenes->FindObjectsOfType<engine::Transform>(true))
            if (transform->GameObject().Name() == name)
                found.push_back(&transform->GameObject());
        return found;
    }
    // Goes straight to the target component and past the attack settings, so it leaves no "shoot"
    // line of its own.
    void Hit(game::BuildingView &view, float damage) { TargetOf(view).ApplyDamage(game::DamageData{damage, nullptr}); }
    // The target systems as the runner calls them.
    void RunSystems() {
        // Additions come first, so a building made since the last call is set up before removals
        // are handled.
        targetAdded.Execute();
        targetRemoved.Execute();
    }
    // The journal lines from `from` on.
    Journal Since(size_t from) const {
        // `from` must not exceed the journal's size; when equal to it, the result is empty. Take
        // journal.size() before the action and pass it here afterwards.
        return Journal(journal.begin() + static_cast<std::ptrdiff_t>(from), journal.end());
    }

    engine::LogCapture log;
    // These three are filled by the constructor and point into the list CurrencyWith adds to; they
    // own nothing.
    game::CurrencyData *gems = nullptr;
    game::CurrencyData *xp = nullptr;
    game::CurrencyData *ballistaXp = nullptr;
    // The doubles stand above the systems that take them, so they are built earlier and destroyed
    // later.
    BattleCharacters battleCharacters{journal};
    BattleCurrency battleCurrency{journal};
    NavJournal navJournal{journal};
    BarJournal bars{journal};
    game::BuildingsProvider buildingsProvider{context};
    game::TargetBuildingProvider targetBuildingProvider{context};
    game::BuildTargetAddedReactiveSystem targetAdded{
        context, bus, battleCharacters, battleCurrency, navJournal, *pools, &bars, scheduler, time};
    // Shares the context and the bar double with `targetAdded`, so "bar on" and "bar off" for the
    // same building appear in one sequence.
    game::BuildTargetRemovedReactiveSystem targetRemoved{context, &bars};
};

} // namespace battle_test
