// Squads on the formation tests' small level: one target search over 20
// enemies and 8 enemy buildings by walking distance (goal: under 0.5 ms),
// and the attack formation's frame step with 8 members, which allocates
// nothing once warm (allocs_per_iter 0).

#include "game/battle/formations/FormationsFixture.h"

#include "engine/nav/NavSystem.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <string>

namespace {

// Placed five to a row, which makes four rows.
constexpr int kEnemies = 20;
constexpr int kBuildings = 8;
constexpr int kMembers = 8;

// The nearest enemy building by walking distance, as the registry finds it.
class WalkingRegistry final : public formations_test::FakeRegistry {
public:
    // Keeps a reference, so the world must outlive the registry.
    explicit WalkingRegistry(engine::NavWorld &world) : _world(world) {}
    std::vector<game::OcBuildingTarget *> buildings;

    // Runs one path query per building, which makes the search cost grow with their number.
    // Returns null when the list is empty or no building can be reached.
    game::OcBuildingTarget *GetNearestBuilding(const glm::vec3 &position, bool) override {
        game::OcBuildingTarget *best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (game::OcBuildingTarget *building : buildings) {
            const int mask = engine::NavAreas::MaskOf(engine::NavAreas::kWalkableFormation);
            if (!_world.CalculatePath(position, building->GetTransform().Position(), mask, _path))
                continue;
            // The length of the path decides, not the straight distance, so a near building behind
            // a detour can lose. The strict comparison keeps the earlier one on a tie.
            if (const float distance = _path.Length(); distance < bestDistance) {
                best = building;
                bestDistance = distance;
            }
        }
        return best;
    }

private:
    engine::NavWorld &_world;
    // Kept between queries rather than made anew for each building.
    engine::NavPath _path;
};

class Level final : public formations_test::FormationsFixture {
public:
    // `nav` belongs to the base class, which is complete before `walking` is initialised from its
    // world.
    Level() : walking(nav->World()) {
        for (int i = 0; i < kEnemies; ++i) {
            // x runs from -4 to 4 and z from 1 to 4: enemy 7 stands at x 0, z 2.
            const float x = -4.0f + static_cast<float>(i % 5) * 2.0f;
            const float z = 1.0f + static_cast<float>(i / 5);
            Enemy("Enemy " + std::to_string(i), {x, 0.0f, z});
        }
        for (int i = 0; i < kBuildings; ++i)
            walking.buildings.push_back(
                &Building("Keep " + std::to_string(i), {-3.5f + static_cast<float>(i), 0.0f, 4.0f}));
        // Taken once all the enemies exist; the search needs the same enemies as the fixture's own
        // registry.
        walking.enemies = registryDouble.enemies;
        // Bound before StartBattle, so the formation begins with the walking registry in place.
        BindBattle(walking);

        layout = &Layout(kMembers, {0.0f, 0.0f, -3.0f});
        std::vector<character_test::TestCharacterView *> soldiers;
        // The second argument cycles through 0, 1 and 2, giving three, three and two soldiers.
        for (int i = 0; i < kMembers; ++i)
            soldiers.push_back(&Soldier("Soldier " + std::to_string(i), i % 3, {0.0f, 0.0f, -3.0f}));
        // Half of them fight: every branch of the member care runs.
        for (int i = 0; i < kMembers; i += 2)
            SetTarget(*soldiers[static_cast<size_t>(i)], registryDouble.enemies[static_cast<size_t>(i)]);
        attack = &StartBattle(*layout, soldiers);
        // Lets the started battle run for two frames before anything is timed.
        Frames(2);
    }
    void TestBody() override {}

    WalkingRegistry walking;
    game::SquadFormation *layout = nullptr;
    game::AttackSquadFormation *attack = nullptr;
};

// Both benchmarks share one level, built on first use, so whatever one leaves behind is the state
// in which the other starts.
Level &World() {
    static Level level;
    return level;
}

void TargetSearch20Enemies8Buildings(benchmark::State &state) {
    Level &level = World();
    glm::vec3 target{0.0f};
    for (auto _ : state)
        benchmark::DoNotOptimize(level.attack->HasTargetSquad(target));
}
BENCHMARK(TargetSearch20Enemies8Buildings)->Unit(benchmark::kMicrosecond);

void AttackFormationStep8Members(benchmark::State &state) {
    Level &level = World();
    for (int i = 0; i < 3; ++i)
        level.attack->OnUpdate(0.0f); // warm
    // Made after the warm steps, so their allocations are not counted. The step length of 0 lets
    // no time pass between iterations.
    bench::AllocationCounter allocations;
    for (auto _ : state)
        level.attack->OnUpdate(0.0f);
    allocations.Report(state);
}
BENCHMARK(AttackFormationStep8Members)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
