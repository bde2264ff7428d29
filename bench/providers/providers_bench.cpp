// The providers' hottest queries over a full level (300 buildings, 200
// characters), timed, with the allocations they make once warm counted
// beside them (the goal is 0 per call).

#include "engine/di/Scope.h"
#include "engine/kernel/Time.h"
#include "game/buildings/components/BuildingComponents.h"
#include "game/buildings/components/BuildingView.h"
#include "game/characters/CharacterView.h"
#include "game/config/tables/Placeholders.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/core/providers/BuildingsProvider.h"
#include "game/core/providers/CharacterProvider.h"
#include "game/core/providers/TargetBuildingProvider.h"
#include "game/core/providers/UpgradeProvider.h"
#include "game/economy/trade/OcTradeTent.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Times one provider query at a time against a level held in memory. Level owns the context, the
// providers that read it, and the views and data behind the entities, and its constructor fills
// them before any query runs. Measure builds a new Level each time the library calls a benchmark,
// runs the query once, and only then starts counting and timing, so set-up and first-call costs
// stay out of the result. Each benchmark passes Measure a lambda that asks one provider one
// question.
constexpr int kBuildings = 300;
constexpr int kCharacters = 200;

// A view object without a scene behind it: it always exists, and Destroy does nothing, so its
// lifetime is just that of the unique_ptr holding it.
class BenchObject : public game::IViewObject {
public:
    explicit BenchObject(std::string name) : _name(std::move(name)) {}
    // Not owned: the pointers lead into Level::components, which must outlive this object.
    std::vector<game::ObjectComponent *> components;

    const std::string &Name() const override { return _name; }
    bool Exists() const override { return true; }
    void Destroy() override {}
    // Returns a copy, so a timed query that called this on a building would show up in the
    // allocation count.
    std::vector<game::ObjectComponent *> ObjectComponents() const override { return components; }
    std::optional<std::string> MapGuid() const override { return _name; }

private:
    std::string _name;
};

// Every third building is a tower (a target that shoots, every ninth a
// priority one), the rest plain targets; half belong to the enemy.
struct Level {
    // Declaration order matters: scope is built from time, the providers from context, and
    // upgrades from buildings. Destruction runs in reverse, so the views go first, before the
    // components, definitions and upgradeData they hold raw pointers to.
    engine::Time time;
    engine::Scope scope{"Level", time};
    game::GameContext context;
    game::BuildingsProvider buildings{context};
    game::TargetBuildingProvider targets{context};
    game::UpgradeProvider upgrades{buildings};
    game::CharacterProvider characters{context};
    std::vector<std::unique_ptr<game::BuildingData>> definitions;
    game::UpgradeBuildingData upgradeData;
    std::vector<std::unique_ptr<game::ObjectComponent>> components;
    std::vector<std::unique_ptr<game::BuildingView>> buildingViews;
    std::vector<std::unique_ptr<game::CharacterView>> characterViews;

    Level() {
        // Ten kinds shared by index modulo 10, so 300 buildings give thirty of each; the maximum
        // of 5 stays above the levels 1 to 3 handed out in AddBuilding.
        for (int i = 0; i < 10; ++i) {
            definitions.push_back(std::make_unique<game::BuildingData>());
            definitions.back()->SetIdentity("Game/Buildings/Kind" + std::to_string(i), "Kind" + std::to_string(i));
            definitions.back()->SetMaxLevel(5);
        }
        std::map<int32_t, game::UpgradeBuildingJson> rows;
        // The row is keyed by level 1 and asks for Kind3 and Kind7, which buildings 3, 13, 23 and
        // 7, 17, 27 and so on provide.
        rows[1].RequiredBuildings = {{definitions[3].get(), 1}, {definitions[7].get(), 1}};
        upgradeData.SetResourceLevels(rows);
        for (int i = 0; i < kBuildings; ++i)
            AddBuilding(i);
        for (int i = 0; i < kCharacters; ++i) {
            characterViews.push_back(
                std::make_unique<game::CharacterView>(std::make_unique<BenchObject>("character-" + std::to_string(i))));
            characterViews.back()->CreateEntity(context, scope);
        }
    }

    void AddBuilding(int i) {
        auto object = std::make_unique<BenchObject>("building-" + std::to_string(i));
        auto target = std::make_unique<game::OcBuildingTarget>();
        target->isHeightPriorityTarget = i % 9 == 0;
        // The raw pointer is taken before the move on the next line, which leaves target null. It
        // stays valid when the vector grows, because only the unique_ptrs move, not the
        // components.
        object->components.push_back(target.get());
        components.push_back(std::move(target));
        if (i % 3 == 0) {
            components.push_back(std::make_unique<game::OcBuildingAttack>());
            object->components.push_back(components.back().get());
        }
        auto view = std::make_unique<game::BuildingView>(std::move(object));
        view->guid = "guid-" + std::to_string(i);
        // Levels cycle 1, 2, 3 in step with the tower test above, so every tower is level 1.
        // Building 0 is therefore a level 1 priority tower of the enemy, and building 5 a plain
        // level 3 target.
        view->level = 1 + i % 3;
        view->isEnemy = i % 2 == 0;
        view->buildingData = definitions[static_cast<size_t>(i % 10)].get();
        view->upgradeData = &upgradeData;
        // Called once the view's fields are filled, so the entity is never created from a half-set
        // view.
        view->CreateEntity(context, scope);
        buildingViews.push_back(std::move(view));
    }
    // Level 1 has the row with requirements, and every building meets them: the walk is complete.
    game::GameEntity &Upgradable() { return *buildingViews[0]->Entity(); }
};

// Runs `query` once to warm its buffers, then times it with allocations counted.
template <class Query> void Measure(benchmark::State &state, Query query) {
    Level level;
    query(level);
    // Created after the warming call, since the counter takes its starting total on construction.
    bench::AllocationCounter counter("allocs_per_call");
    for (auto _ : state)
        benchmark::DoNotOptimize(query(level));
    counter.Report(state);
}

void GetAllBuildings(benchmark::State &state) {
    // A lambda's deduced return type drops references, so returning a vector itself would copy it
    // and add an allocation; the data pointer is enough for DoNotOptimize.
    Measure(state, [](Level &level) { return level.buildings.GetAllBuildings().data(); });
}
BENCHMARK(GetAllBuildings);

void GetEnemyTarget(benchmark::State &state) {
    Measure(state, [](Level &level) { return level.targets.GetEnemyTarget(true).data(); });
}
BENCHMARK(GetEnemyTarget);

void GetNearestPriorityBuildings(benchmark::State &state) {
    Measure(state, [](Level &level) { return level.targets.GetNearestPriorityBuildings(true).data(); });
}
BENCHMARK(GetNearestPriorityBuildings);

// The guid is tied to kBuildings: with 300 buildings the last index is 299, so the two must change
// together.
void GetBuildingViewByGuid(benchmark::State &state) {
    // The last building: the search walks the whole list.
    Measure(state, [](Level &level) { return level.buildings.GetBuildingViewByGuid("guid-299"); });
}
BENCHMARK(GetBuildingViewByGuid);

void CheckRequiredBuildings(benchmark::State &state) {
    Measure(state, [](Level &level) {
        // Receives the requirement that fails; only the call's return value is passed on.
        const game::RequiredBuildingData *unmet = nullptr;
        return level.upgrades.CheckRequiredBuildings(level.Upgradable(), unmet);
    });
}
BENCHMARK(CheckRequiredBuildings);

void GetCharactersView(benchmark::State &state) {
    Measure(state, [](Level &level) { return level.characters.GetCharactersView().data(); });
}
BENCHMARK(GetCharactersView);

} // namespace

BENCHMARK_MAIN();
