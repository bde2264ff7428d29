// The unit search as the behaviour graphs run it every frame: 100 enemies
// around a searcher in a level crossed by walls, timed, with the
// allocations it makes once warm counted beside it (the goal is 0 per call).

#include "game/characters/CharacterView.h"
#include "game/characters/tasks/CharactersHelper.h"

#include "engine/files/MemoryContentFiles.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCandidates = 100;
constexpr int kWalls = 12;

struct WalledLevel {
    engine::TypeRegistry registry;
    engine::MemoryContentFiles files;
    engine::Resources resources{files, registry};
    engine::SceneManager scenes{resources};
    engine::PhysicsSystem physics{scenes};
    game::CharacterView *searcher = nullptr;
    std::vector<game::CharacterView *> candidates;

    WalledLevel() {
        const int enemy = engine::Layers::NameToLayer("Enemy");
        engine::SceneObject &self = scenes.CreateObject("Searcher");
        self.SetLayer(engine::Layers::NameToLayer("Player"));
        searcher = &self.AddComponent<game::CharacterView>();
        // Enemies spiralling in from 30 units to 2: each is nearer than the
        // last, so each is a would-be nearest and pays for its ray (the worst case).
        for (int i = 0; i < kCandidates; ++i) {
            engine::SceneObject &object = scenes.CreateObject("Enemy" + std::to_string(i));
            object.SetLayer(enemy);
            const float angle = static_cast<float>(i) * 2.399963f; // golden angle
            const float radius = 30.0f - 28.0f * static_cast<float>(i) / kCandidates;
            object.GetTransform().SetPosition({radius * std::cos(angle), 0.0f, radius * std::sin(angle)});
            candidates.push_back(&object.AddComponent<game::CharacterView>());
        }
        // Wall segments on "Default" around the middle ring.
        for (int i = 0; i < kWalls; ++i) {
            engine::SceneObject &wall = scenes.CreateObject("Wall" + std::to_string(i));
            const float angle = static_cast<float>(i) * 6.2831853f / kWalls;
            wall.GetTransform().SetPosition({9.0f * std::cos(angle), 1.0f, 9.0f * std::sin(angle)});
            wall.AddComponent<engine::BoxCollider>().size = {3.0f, 3.0f, 3.0f};
        }
        physics.FixedStep();
    }
};

void GetNearestTargets(benchmark::State &state) {
    WalledLevel level;
    game::CharacterView *nearest = nullptr;
    game::CharactersHelper::GetNearestTargets(*level.searcher, 50.0f, level.candidates, nearest); // warm
    bench::AllocationCounter counter("allocs_per_call");
    size_t listed = 0;
    for (auto _ : state) {
        const auto &found =
            game::CharactersHelper::GetNearestTargets(*level.searcher, 50.0f, level.candidates, nearest);
        listed = found.size();
        benchmark::DoNotOptimize(nearest);
    }
    counter.Report(state);
    state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(GetNearestTargets);

} // namespace

BENCHMARK_MAIN();
