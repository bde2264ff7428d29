// One frame of a level with 2,000 trigger zones, 10 of them tracking a
// standing leader, against the same level with no zone tracking: the
// difference is the zones' per-frame work (goal: under 10 us). Zones that
// track nothing run no code per frame; against 2,000 plain objects with the
// same boxes, what remains is the scene's walk over their components.

#include "game/buildings/zones/TriggerZone.h"

#include "engine/files/MemoryContentFiles.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kZones = 2000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpacing = 10.0f; // zones 4 wide, far apart

struct Level {
    // `tracking` zones get a standing leader each; `hasZones` false leaves plain objects with their boxes.
    Level(int tracking, bool hasZones) {
        scenes->CreateScene("bench");
        for (int i = 0; i < kZones; ++i) {
            engine::SceneObject &object = scenes->CreateObject("Zone" + std::to_string(i));
            object.SetActive(false);
            object.GetTransform().SetPosition({kSpacing * static_cast<float>(i), 0.0f, 0.0f});
            auto &box = object.AddComponent<engine::BoxCollider>();
            box.isTrigger = true;
            box.size = {4.0f, 2.0f, 4.0f};
            if (hasZones)
                object.AddComponent<game::TriggerZone>().boxCollider = &box;
            object.SetActive(true);
        }
        for (int i = 0; i < tracking; ++i) {
            engine::SceneObject &leader = scenes->CreateObject("Leader" + std::to_string(i));
            leader.SetTag(game::TriggerZone::kDefaultActivateTag);
            leader.GetTransform().SetPosition({kSpacing * static_cast<float>(i * 200), 0.0f, 0.0f});
            leader.AddComponent<engine::SphereCollider>().radius = 0.25f;
        }
        physics.FixedStep(); // the entries
        Frame();
    }
    void Frame() {
        scenes->Update(kFrame);
        scenes->EndOfFrame();
    }

    engine::TypeRegistry registry;
    engine::MemoryContentFiles files;
    engine::Resources resources{files, registry};
    std::unique_ptr<engine::SceneManager> scenes = std::make_unique<engine::SceneManager>(resources);
    engine::PhysicsSystem physics{*scenes};
};

void RunFrames(benchmark::State &state, int tracking, bool hasZones) {
    Level level(tracking, hasZones);
    for (auto _ : state)
        level.Frame();
    state.counters["zones"] = hasZones ? kZones : 0;
    state.counters["tracking"] = tracking;
}

void BM_FrameTenTracking(benchmark::State &state) {
    RunFrames(state, 10, true);
}
void BM_FrameNoneTracking(benchmark::State &state) {
    RunFrames(state, 0, true);
}
void BM_FramePlainObjects(benchmark::State &state) {
    RunFrames(state, 0, false);
}

} // namespace

BENCHMARK(BM_FrameTenTracking)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameNoneTracking)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FramePlainObjects)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
