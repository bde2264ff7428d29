// One frame of 50 fighting units' behaviour graphs (25 a side): each picks
// the nearest enemy, turns to it, counts its strike timer down and strikes
// when in reach, as the shipped graphs do every frame. Timed, with the
// allocations a warm frame makes counted beside it (the goal is 0).

#include "game/characters/CharacterGraphTypes.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/NullCharactersController.h"
#include "game/core/scenes/NullSceneController.h"

#include "engine/behaviour/Blackboard.h"
#include "engine/behaviour/GraphLibrary.h"
#include "engine/behaviour/GraphOwner.h"
#include "engine/behaviour/TaskRegistry.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TextAsset.h"
#include "engine/scene/TypeRegistry.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Sets up two facing rows of units, gives each unit a graph owner running the same behaviour
// graph, and times whole scene frames. The graph's tasks work together through blackboard
// variables: the side and the controller are set from outside, while Target and AttackTimer are
// shared between tasks. Sides answers the graph's request for opponents from two plain lists.
// Types and the graph file must be registered before a graph is loaded, and a unit's blackboard is
// filled before its graph starts.
constexpr int kUnitsPerSide = 25;
constexpr float kFrame = 0.02f;

// Parameters written as {"var": ...} are bound to blackboard variables, the others are constants.
// IsEnemy, CharactersController and Target are also used by name in the C++ code below, so a
// rename has to be made in both places; the compiler will not notice a mismatch. In the Sequence,
// ResetTimer is reached only after both conditions have succeeded.
const char *kFighter = R"({"graph": "BehaviourTree",
 "blackboard": [
  {"name": "IsEnemy", "type": "bool"}, {"name": "CharactersController", "type": "ICharactersController"},
  {"name": "Target", "type": "CharacterView"}, {"name": "Damaging", "type": "CharacterView"},
  {"name": "FriendDamaging", "type": "CharacterView"}, {"name": "PriorityTarget", "type": "CharacterView"},
  {"name": "AttackTimer", "type": "float"}],
 "tree": {"node": "Parallel", "policy": "Never", "children": [
  {"node": "Action", "task": "SetTarget", "params": {"IsEnemy": {"var": "IsEnemy"},
   "CharactersController": {"var": "CharactersController"}, "Target": {"var": "Target"},
   "Damaging": {"var": "Damaging"}, "FriendDamaging": {"var": "FriendDamaging"},
   "PriorityTarget": {"var": "PriorityTarget"}, "LastStateIsIdle": false, "AttackDistance": 2,
   "IdleAgroDistance": 8, "BattleAgroDistance": 12, "KingAgroRadiusMult": 1, "FriendHelpDistance": 10}},
  {"node": "Action", "task": "DecrementDeltaTime", "params": {"Timer": {"var": "AttackTimer"}}},
  {"node": "Action", "task": "RotationToTarget", "params": {"SpeedRotate": 8, "Target": {"var": "Target"}}},
  {"node": "Sequence", "children": [
   {"node": "Condition", "task": "CheckTargetDistance", "params": {"Target": {"var": "Target"}, "DistanceToTarget": 3}},
   {"node": "Condition", "task": "CheckTimer", "params": {"Timer": {"var": "AttackTimer"}}},
   {"node": "Action", "task": "ResetTimer", "params": {"Timer": {"var": "AttackTimer"}, "ValueTimer": 1}}]}]}})";

// Supplies the two answers this scene sets up itself, the scene controller and the target lists,
// and inherits the null controller's behaviour for the rest.
class Sides final : public game::NullCharactersController {
public:
    game::NullSceneController level{true};
    std::vector<game::CharacterView *> players;
    std::vector<game::CharacterView *> enemies;
    // The getter is const but has to return a non-const pointer. The cast is valid because level
    // is not itself declared const and the Sides object in Battlefield is not const either.
    game::ISceneController *SceneController() const override { return const_cast<game::NullSceneController *>(&level); }
    // The flag is the side of the one asking, so the answer is the opposite list: true returns the
    // players. The list is returned by reference, so units added after a graph has started are
    // still seen.
    const std::vector<game::CharacterView *> &GetTargets(bool isEnemy) override { return isEnemy ? players : enemies; }
};

struct Battlefield {
    engine::TypeRegistry registry;
    engine::MemoryContentFiles files;
    engine::Resources resources{files, registry};
    engine::TaskRegistry tasks;
    engine::GraphLibrary graphs{resources, tasks};
    engine::SceneManager scenes{resources};
    engine::PhysicsSystem physics{scenes};
    Sides sides;
    std::vector<engine::GraphOwner *> playerGraphs;

    Battlefield() {
        engine::GraphOwner::RegisterTypes(registry);
        game::RegisterCharacterGraphTypes(tasks);
        // The file is stored with its extension, while LoadText below asks for it without one.
        files.Add("Behaviours/Fighter.json", kFighter);
        for (int i = 0; i < 2 * kUnitsPerSide; ++i) {
            // Odd numbers are enemies, and each pair shares a row: units 6 and 7 are both in row 3
            // at x 4.5, at z -2.5 and 2.5. They stand 5 apart, within the graph's IdleAgroDistance
            // of 8.
            const bool isEnemy = i % 2 == 1;
            engine::SceneObject &object = scenes.CreateObject("Unit" + std::to_string(i));
            object.SetLayer(engine::Layers::NameToLayer(isEnemy ? "Enemy" : "Player"));
            const float row = static_cast<float>(i / 2);
            object.GetTransform().SetPosition({row * 1.5f, 0.0f, isEnemy ? 2.5f : -2.5f});
            auto &view = object.AddComponent<game::CharacterView>();
            auto &owner = object.AddComponent<engine::GraphOwner>();
            owner.SetGraph(resources.LoadText("Behaviours/Fighter"));
            owner.GetBlackboard().Set("IsEnemy", isEnemy);
            // The type is spelled out so that the value is stored as the interface pointer the
            // blackboard declares; deduction would give a pointer to Sides.
            owner.GetBlackboard().Set<game::ICharactersController *>("CharactersController", &sides);
            owner.Start();
            (isEnemy ? sides.enemies : sides.players).push_back(&view);
            if (!isEnemy)
                playerGraphs.push_back(&owner);
        }
        // Physics is stepped once, after all units are in place; Frame does not step it again.
        physics.FixedStep();
    }
    void Frame() {
        scenes.Update(kFrame);
        scenes.LateUpdate(kFrame);
        scenes.EndOfFrame();
    }
};

void FightingGraphsFrame(benchmark::State &state) {
    Battlefield field;
    for (int i = 0; i < 10; ++i)
        field.Frame(); // warm: every graph built and running, every scratch list grown
    bench::AllocationCounter counter("allocs_per_frame");
    for (auto _ : state)
        field.Frame();
    counter.Report(state);
    // A check on the load rather than a timing: 25 means that each player's graph is still running
    // and holds a target. A lower number means the frames timed did less work than intended. The
    // blackboard is read only for a graph that is running.
    int withTarget = 0;
    for (engine::GraphOwner *owner : field.playerGraphs)
        withTarget +=
            owner->IsRunning() && owner->GetBlackboard().Get<game::CharacterView *>("Target") != nullptr ? 1 : 0;
    state.counters["players_with_target"] = withTarget;
}
BENCHMARK(FightingGraphsFrame);

} // namespace

BENCHMARK_MAIN();
