// The tower step: 20 enemy towers over 60 player units, every tower with a
// unit in reach and firing every other frame. Goal: under 20 us per frame,
// and no allocation once warm (allocs_per_iter 0).

#include "game/battle/BattleTargetsFixture.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kTowers = 20;
constexpr int kUnits = 60;

// Counts the shots; performs none.
class CountingAttack final : public battle_test::AttackJournal {
public:
    using AttackJournal::AttackJournal;
    void Attack(game::IAttacking &, game::ITargetDamage &, float, std::function<void(const game::HitData &)>,
                game::WeaponView *) override {
        ++shots;
    }
    long long shots = 0;
};

class Level final : public battle_test::BattleTargetsFixture {
public:
    Level() {
        for (int i = 0; i < kTowers; ++i) {
            const glm::vec3 at{static_cast<float>(i % 5) * 8.0f, 0.0f, static_cast<float>(i / 5) * 8.0f};
            Building("Tower " + std::to_string(i), at, [&](engine::SceneObject &object) {
                auto &tower = object.AddComponent<game::OcBuildingAttack>();
                tower.attackDistance = 6.0f;
                tower.attackSpeed = 0.1f; // with a frame of 0.125 s: a shot every frame it may
                auto attack = std::make_unique<CountingAttack>(journal);
                attacks.push_back(attack.get());
                tower.attackSetting.Reset(std::move(attack));
            });
        }
        for (int i = 0; i < kUnits; ++i) {
            const glm::vec3 at{static_cast<float>(i % 10) * 3.5f, 0.0f, static_cast<float>(i / 10) * 4.0f};
            battleCharacters.players.push_back(&Dummy("Unit " + std::to_string(i), at));
        }
        Frame(); // the clock's frame time
    }
    void TestBody() override {}

    game::BuildingAttackExecuteSystem towers{context, battleCharacters, time};
    std::vector<CountingAttack *> attacks;
};

void TowerStep20Towers60Units(benchmark::State &state) {
    static Level level;
    for (int i = 0; i < 3; ++i)
        level.towers.Execute(); // warm: the group's list takes its size
    bench::AllocationCounter allocations;
    for (auto _ : state)
        level.towers.Execute();
    allocations.Report(state);
    long long shots = 0;
    for (const CountingAttack *attack : level.attacks)
        shots += attack->shots;
    state.counters["shots"] = static_cast<double>(shots);
}
BENCHMARK(TowerStep20Towers60Units)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
