// A building look's hot queries on a look of 500 descendants with 20
// animation controllers: the cached controller list (goal: under 50 ns) and
// the name search, whose allocations once warm are counted (goal: 0).

#include "game/buildings/components/LevelView.h"

#include "engine/anim/Animator.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Times three queries against one shared look. TheLook builds it on first use: an owner carrying
// the LevelView, a body below it, and groups of parts below the body. The body is then listed as
// the geometry of level 0 and that level is selected, which must happen before the queries run.
// Two benchmarks time the controller queries; the third searches by name from the body and reports
// the allocations averaged over its calls.
constexpr int kGroups = 25;
constexpr int kPerGroup = 19; // 25 groups of 1 + 19: 500 descendants
constexpr int kControllers = 20;

struct Look {
    Look() {
        engine::SceneObject &owner = scenes->CreateObject("Keep");
        look = &owner.AddComponent<game::LevelView>();
        body = &scenes->CreateObject("Body");
        body->GetTransform().SetParent(&owner.GetTransform(), false);
        int controllers = 0;
        for (int g = 0; g < kGroups; ++g) {
            engine::SceneObject &group = scenes->CreateObject("Group" + std::to_string(g));
            group.GetTransform().SetParent(&body->GetTransform(), false);
            for (int i = 0; i < kPerGroup; ++i) {
                // Parts 0, 5, 10 and 15 of each group get the searched name, so 100 of the 500
                // descendants match.
                engine::SceneObject &part = scenes->CreateObject(i % 5 == 0 ? "FxPoint" : "Part");
                part.GetTransform().SetParent(&group.GetTransform(), false);
                // At most one controller goes into a group, on its first part, so groups 0 to 19
                // have one and groups 20 to 24 have none.
                if (i == 0 && controllers < kControllers) {
                    part.AddComponent<engine::Animator>();
                    ++controllers;
                }
            }
        }
        game::LevelViewVo entry;
        entry.showGeometry.emplace_back(*body);
        // The entry is copied here, so its geometry is filled in first, and index 0 must exist
        // before SetLevel(0).
        look->levels.push_back(entry);
        look->SetLevel(0);
    }

    // Members are built in declaration order: resources takes files and registry, and scenes takes
    // resources, so moving one above what it takes would pass an object not yet built.
    engine::TypeRegistry registry;
    engine::MemoryContentFiles files;
    engine::Resources resources{files, registry};
    std::unique_ptr<engine::SceneManager> scenes = std::make_unique<engine::SceneManager>(resources);
    game::LevelView *look = nullptr;
    engine::SceneObject *body = nullptr;
};

Look &TheLook() {
    static Look look;
    return look;
}

void CachedGetAnimators(benchmark::State &state) {
    game::LevelView &look = *TheLook().look;
    // This call comes before the timed loop, so any work the first request needs is not measured.
    // An error set here also keeps the loop from running, so a wrong tree yields no timing.
    if (look.GetAnimators().size() != kControllers)
        state.SkipWithError("the look does not hold the expected controllers");
    for (auto _ : state)
        benchmark::DoNotOptimize(look.GetAnimators().data());
}
BENCHMARK(CachedGetAnimators);

void CachedGetFirstAnimator(benchmark::State &state) {
    game::LevelView &look = *TheLook().look;
    for (auto _ : state)
        benchmark::DoNotOptimize(look.GetFirstAnimator());
}
BENCHMARK(CachedGetFirstAnimator);

void GetAllChildByNameInCurrentLevel(benchmark::State &state) {
    Look &fixture = TheLook();
    engine::Transform *root = &fixture.body->GetTransform();
    fixture.look->GetAllChildByNameInCurrentLevel("FxPoint", root); // the first call sizes the buffer
    const long long start = bench::AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.look->GetAllChildByNameInCurrentLevel("FxPoint", root).size());
    // After the loop, iterations() is the number of calls made; 5 allocations over 1,000 calls
    // would show as 0.005.
    state.counters["allocs_per_call"] =
        static_cast<double>(bench::AllocationCount() - start) / static_cast<double>(state.iterations());
}
BENCHMARK(GetAllChildByNameInCurrentLevel);

} // namespace

BENCHMARK_MAIN();
