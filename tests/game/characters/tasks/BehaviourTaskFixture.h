#pragma once
// The character view's level with a baked "Walkable" ground, and a host that
// makes one task of the game's registration, binds its parameters to
// variables of its own and runs its steps as a graph would.

#include "../CharacterViewFixture.h"

#include "game/buildings/components/OcBuildingTarget.h"
#include "game/buildings/zones/StockZone.h"
#include "game/characters/registry/NullCharactersController.h"
#include "game/config/collectables/CollectedResource.h"

#include "engine/behaviour/TaskAccess.h"
#include "engine/nav/NavSurface.h"

#include <map>
#include <memory>
#include <string>

namespace task_test {

// A collectable whose health the test sets.
class TestResource final : public game::CollectedResource {
public:
    void SetHealthForTest(float value) { _currentHealth = value; }
};

// One task with its parameters bound to variables it owns.
class TaskHost {
public:
    TaskHost(const engine::TaskRegistry &tasks, const std::string &name, engine::GraphOwner &owner,
             engine::SceneObject &agentObject);

    template <class T> TaskHost &Set(const std::string &param, const T &value) {
        Variable(param).value = engine::ToValue(value);
        return *this;
    }
    // Bind an output before the task runs: an unbound parameter writes into the task itself.
    template <class T> T Get(const std::string &param) { return engine::FromValue<T>(Variable(param).value); }
    // The parameter holds no object (a bound, empty variable).
    TaskHost &SetEmpty(const std::string &param);

    bool Check();
    engine::Status Begin() { return engine::TaskAccess::Begin(Action()); }
    engine::Status Update(float dt) { return engine::TaskAccess::Update(Action(), dt); }
    engine::Task &Task() { return *_task; }

private:
    engine::Variable &Variable(const std::string &param);
    engine::ActionTask &Action();

    const engine::TaskTypeInfo *_info = nullptr;
    std::unique_ptr<engine::Task> _task;
    std::map<std::string, std::unique_ptr<engine::Variable>> _variables;
};

// A registry of hand-listed units on a travel or main level.
class TestCharacters final : public game::NullCharactersController {
public:
    game::ISceneController *scene = nullptr;
    game::CharacterView *leader = nullptr;
    std::vector<game::CharacterView *> players;
    std::vector<game::CharacterView *> enemies;
    CharacterList playerRefs;
    game::CollectedResource *nearestResource = nullptr;
    game::OcBuildingTarget *priorityBuilding = nullptr;
    game::OcBuildingTarget *nearestBuilding = nullptr;

    game::ISceneController *SceneController() const override { return scene; }
    game::CharacterView *PlayerMain() const override { return leader; }
    engine::Transform *PlayerMainTransform() const override {
        return leader != nullptr ? leader->UnitTransform() : nullptr;
    }
    const CharacterList &Players() const override { return playerRefs; }
    const std::vector<game::CharacterView *> &GetTargets(bool isEnemy) override { return isEnemy ? players : enemies; }
    game::CollectedResource *GetNearestMiningResource(const glm::vec3 &) override { return nearestResource; }
    game::OcBuildingTarget *GetNearestPriorityBuilding(const glm::vec3 &, bool) override { return priorityBuilding; }
    game::OcBuildingTarget *GetNearestBuilding(const glm::vec3 &, bool) override { return nearestBuilding; }
    void AddPlayer(game::CharacterView &view) {
        players.push_back(&view);
        playerRefs.emplace_back(&view);
    }
};

class BehaviourTaskFixture : public character_test::CharacterViewFixture {
protected:
    BehaviourTaskFixture();

    // A started unit standing at `position`.
    character_test::TestCharacterView &UnitAt(const std::string &name, glm::vec3 position, UnitOptions options = {});
    TaskHost Host(const std::string &task, game::CharacterView &unit);
    TestResource &Resource(glm::vec3 position, float health);
    game::OcBuildingTarget &Building(glm::vec3 position, float attackOffset);
    game::StockZone &Pile(glm::vec3 position);
    // Asks the agent for a path to `destination` and lets the crowd plan it; true once it holds one.
    bool PathTo(engine::NavAgent &agent, glm::vec3 destination);

    TestCharacters units;
};

} // namespace task_test
