// The buildings service on a level of 300 buildings, 100 of them locked
// behind two requirements each: one unlock pass (goal: under 1 ms) and a
// level start over 300 saved records (goal: under 5 ms). The level is the
// service tests' small fixture; the requirements are never met, so every
// pass does the whole walk and changes nothing.

#include "game/buildings/BuildingsControllerFixture.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kBuildings = 300;
constexpr int kLocked = 100;

class Level final : public buildings_test::BuildingsControllerFixture {
public:
    Level() {
        std::vector<std::unique_ptr<game::BuildingData>> owned;
        for (int i = 0; i < kBuildings; ++i) {
            auto &data = *definitions.emplace_back(std::make_unique<game::BuildingData>());
            data.SetIdentity("Game/Buildings/B" + std::to_string(i), "B" + std::to_string(i));
            buildingResources.definitions.push_back(&data);
        }
        for (int i = 0; i < kLocked; ++i) // two providers each, at a level none reaches
            Requires("B" + std::to_string(i),
                     {{"B" + std::to_string(kLocked + i), 5}, {"B" + std::to_string(kLocked + (i + 1) % kLocked), 5}});
        for (int i = 0; i < kBuildings; ++i) {
            const std::string name = "B" + std::to_string(i);
            Scene(name, name);
            Saved("guid-" + name, i < kLocked ? 0 : 1);
        }
        Start();
        Frames(2);
        journal.clear();
    }
    void TestBody() override {}
    void StartAgain() {
        controller->SetLoadedData(gameData, false);
        scheduler.CancelAll(); // the passes and the mesh build the start schedules
        journal.clear();
    }
    game::BuildingsController &Service() { return *controller; }
};

Level &World() {
    static Level level;
    return level;
}

void UnlockPass(benchmark::State &state) {
    Level &level = World();
    for (auto _ : state)
        level.Service().CheckUnlockBuildings();
}
BENCHMARK(UnlockPass)->Unit(benchmark::kMicrosecond);

void LevelStartWith300Records(benchmark::State &state) {
    Level &level = World();
    for (auto _ : state)
        level.StartAgain();
}
BENCHMARK(LevelStartWith300Records)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
