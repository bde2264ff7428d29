// One frame of the shipped main level's whole economy, headless: every
// production building built, 40 worker bots at work and 200 loot items in
// the air. The frame is every update phase the headless game runs (entity
// systems and level services, behaviour graphs and scene, navigation crowd,
// trigger physics, tweens), without rendering. Goal: at most 0.5 ms once
// warm. The counters split the frame into its parts, in microseconds.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/battle/IBattleController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/level/PoolController.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/economy/bots/BotSpawning.h"
#include "game/economy/bots/OcProductionResourcesBot.h"
#include "game/economy/bots/ProductionResourcesBotAddedReactiveSystem.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// Start asks for only as many bots as are still lacking, and fails if this count is not reached.
constexpr int kBots = 40;
// A ceiling that TopUpFlights refills to before each frame. The pool may hand out fewer, so the
// flying_items counter reports the real mean.
constexpr int kFlyingItems = 200;

// Stopwatch marks between the frame's callbacks: each part is the time from
// one mark to the next.
struct Part {
    // Also the name of the counter in the benchmark's output.
    const char *name;
    engine::FramePhase phase;
    int from; // order of the opening mark
    int to;   // order of the closing mark
};
// The four Update parts share their border marks (-1, 99 and 150), so together they cover -2000 to
// 2000 without a gap. A part inserted between them must keep that chain, or some time is counted
// twice or not at all.
constexpr std::array<Part, 6> kParts{{
    {"fixed_physics", engine::FramePhase::FixedUpdate, -2000, 2000},
    {"schedulers_nav_pump", engine::FramePhase::Update, -2000, -1},
    {"services_entity_systems", engine::FramePhase::Update, -1, 99},
    {"scene_graphs_nav_crowd", engine::FramePhase::Update, 99, 150},
    {"tweens", engine::FramePhase::Update, 150, 2000},
    {"late_and_end", engine::FramePhase::LateUpdate, -2000, 2000},
}};

class EconomyLevel final : public shipped_test::ShippedLevel {
public:
    void TestBody() override {}

    // Brings the level to its working state: prepared, built, staffed, then timed. On false the
    // caller must still call Stop, because SetUp has already run.
    bool Start() {
        SetUp();
        _scope = StartLevelWith<game::IBuildingsProvider>();
        if (_scope == nullptr)
            return false;
        auto &battle = *_scope->TryResolve<game::IBattleController>();
        if (!RunUntil([&] { return battle.IsLevelPrepareComplete(); }, 900))
            return false;
        _buildings = _scope->TryResolve<game::IBuildingsProvider>();
        _characters = _scope->TryResolve<game::ICharactersController>();
        _currencies = _scope->TryResolve<game::ICurrencyController>();
        _pool = _scope->TryResolve<game::PoolController>();
        // The buildings are raised first and given 120 frames before SpawnHarvesters looks for the
        // ones that own bots.
        BuildEveryBuilding();
        RunFrames(120);
        SpawnHarvesters();
        // The result is dropped here because the return below counts the bots again, after 300
        // more frames.
        RunUntil([this] { return Harvesters() >= kBots; }, 1200);
        RunFrames(300); // the bots are at work, the first piles fill
        // Added last, so the marks do not run during the preparation.
        AddStopwatch();
        return Harvesters() >= kBots;
    }
    void Stop() { TearDown(); }

    // Keeps `kFlyingItems` pieces flying to the leader; a landed piece returns to its pool by itself.
    void TopUpFlights() {
        const game::CurrencyData *wood = _currencies->GetCurrencyDataById("Wood");
        engine::Transform *leader = _characters->PlayerMainTransform();
        if (wood == nullptr || leader == nullptr)
            return;
        // `_flying` counts pieces launched but not yet landed. If 12 of 200 land during a frame it
        // drops to 188, and the next call launches 12 more.
        while (_flying < kFlyingItems) {
            game::LootAnimation *piece = _pool->SpawnLootAnimation(*wood);
            if (piece == nullptr)
                return;
            // Each piece starts about 12.8 units from the leader, the length of (8, 6, 8), so it
            // has a real distance to fly.
            piece->GetTransform().SetPosition(leader->Position() + glm::vec3(8.0f, 6.0f, 8.0f));
            // Counted before the drop, so the count stays right even if the landing callback runs
            // inside the call.
            ++_flying;
            // The callback holds `this`, so the level must outlive the pieces in flight.
            _currencies->DropCurrencyLoot(*piece, leader, false, [this](game::LootAnimation &) { --_flying; });
        }
    }
    void Frame() { kernel.RunFrame(); }
    int Harvesters() const {
        // Adds up the bots of every building that owns some, not just the one SpawnHarvesters
        // fills.
        int count = 0;
        for (game::GameEntity *entity : _buildings->GetProductionResourcesBot())
            count += entity->productionResourcesBot().Data->BotsCount();
        return count;
    }
    int Flying() const { return _flying; }
    const std::array<double, kParts.size()> &PartSeconds() const { return _partSeconds; }
    void ResetParts() { _partSeconds.fill(0.0); }

private:
    void BuildEveryBuilding() {
        for (game::GameEntity *entity : _buildings->GetAllBuildings()) {
            game::BuildingView *view = entity->buildingView().BuildingView.Get();
            // Only the player's side at level 0 is raised; a building that is already up keeps its
            // level.
            if (view != nullptr && !view->IsEnemy() && view->Level() == 0)
                view->LevelUp(1);
        }
    }
    void SpawnHarvesters() {
        // All requests go to the first building in the list. With no such building nothing is
        // requested, and Start then returns false on the bot count.
        const auto &keeps = _buildings->GetProductionResourcesBot();
        if (keeps.empty())
            return;
        game::OcProductionResourcesBot &keep = *keeps.front()->productionResourcesBot().Data;
        // The present count is read once, as the start of the loop: with 4 bots at work, 36 are
        // requested.
        for (int i = Harvesters(); i < kBots; ++i) {
            game::RequestBot<game::OcProductionResourcesBot>(
                *_characters, keep, keep.Character(), *keep.SpawnPoint(),
                [](game::OcProductionResourcesBot &building, game::CharacterView &bot) {
                    game::ProductionResourcesBotAddedReactiveSystem::HandOver(building, bot);
                });
        }
    }
    void AddStopwatch() {
        for (size_t i = 0; i < kParts.size(); ++i) {
            const Part &part = kParts[i];
            // The index is captured by value because the callback outlives this loop.
            phases.push_back(kernel.AddPhaseCallback(part.phase, part.from, "Stopwatch",
                                                     [this, i] { _partStart[i] = std::chrono::steady_clock::now(); }));
            phases.push_back(kernel.AddPhaseCallback(part.phase, part.to, "Stopwatch", [this, i] {
                // The time is added rather than stored, so a phase that runs more than once in a
                // frame, as a fixed step can, is counted in full.
                _partSeconds[i] +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - _partStart[i]).count();
            }));
        }
    }

    engine::Scope *_scope = nullptr;
    game::IBuildingsProvider *_buildings = nullptr;
    game::ICharactersController *_characters = nullptr;
    game::ICurrencyController *_currencies = nullptr;
    game::PoolController *_pool = nullptr;
    int _flying = 0;
    // Sized from kParts, so a new row in the table gets its own slots.
    std::array<std::chrono::steady_clock::time_point, kParts.size()> _partStart{};
    std::array<double, kParts.size()> _partSeconds{};
};

void EconomyFrame(benchmark::State &state) {
    auto level = std::make_unique<EconomyLevel>();
    if (!level->Start()) {
        state.SkipWithError("the shipped level did not reach its working state");
        level->Stop();
        return;
    }
    // The flights are topped up here too, so the pool and the tweens are warm under the full load.
    for (int i = 0; i < 120; ++i) { // warm
        level->TopUpFlights();
        level->Frame();
    }
    // Drops what the stopwatch gathered while warming up.
    level->ResetParts();
    int flyingSum = 0;
    for (auto _ : state) {
        // Launching pieces is kept out of the frame time; the stopwatch parts do not see it
        // either, as their marks lie inside RunFrame.
        state.PauseTiming();
        level->TopUpFlights();
        flyingSum += level->Flying();
        state.ResumeTiming();
        level->Frame();
    }
    const double frames = static_cast<double>(state.iterations());
    // Seconds over the whole run become microseconds per frame: 0.6 s over 3000 frames gives 200.
    for (size_t i = 0; i < kParts.size(); ++i)
        state.counters[kParts[i].name] = 1.0e6 * level->PartSeconds()[i] / frames;
    state.counters["bots"] = level->Harvesters();
    state.counters["flying_items"] = flyingSum / frames;
    level->Stop();
}
// A fixed count keeps the library from calling the function again and again to find one, which
// would load the whole level each time.
BENCHMARK(EconomyFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace

BENCHMARK_MAIN();
