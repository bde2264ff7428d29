// The two barracks' per-frame systems over 30 barracks (15 plain, 15
// advanced) on the barracks tests' small level: half wait with a full squad,
// half run a long timer with its progress bar. Once warm a frame allocates
// nothing (allocs_per_iter 0).

#include "game/battle/barracks/BarracksFixture.h"

#include "game/battle/barracks/ProductionAdvanceCharacterExecuteSystem.h"
#include "game/battle/barracks/ProductionCharacterExecuteSystem.h"
#include "game/buildings/components/OcProduce.h"
#include "game/buildings/components/OcProductionAdvancedCharacter.h"
#include "game/buildings/components/OcProductionCharacter.h"
#include "game/buildings/zones/CanvasProgressBar.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/ui/Slider.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Builds one level holding barracks of two kinds and times the production system of each kind on
// it. The Level constructor creates the buildings, initialises both systems, fires the level
// signals and runs a few ticks, in that order, so the benchmark meets a level already in progress.
// World hands the same level to each call of the benchmark. The measured loop runs Tick alone,
// which executes the two systems one after the other and does not call Frame, so scene updates
// stay out of the timing.
constexpr int kEach = 15;       // barracks of each kind
constexpr int kSquad = 4;       // soldiers of a full squad
constexpr float kLong = 1.0e9f; // an interval no run reaches

class Level final : public barracks_test::BarracksFixture {
public:
    Level() {
        wallet.balance["Gold"] = 1000000;
        for (int i = 0; i < kEach; ++i) {
            // Even numbers are full: 0, 2 and so on up to 14 give 8 full barracks and 7 without
            // soldiers for each kind.
            const bool isFull = i % 2 == 0;
            const std::string name = std::to_string(i);
            // Inside the loop, plain and advanced are these definitions and hide the system
            // members of the same names, which are used again after the loop.
            game::CharacterData &plain = Definition("Plain" + name, 1);
            game::CharacterData &advanced = Definition("Advanced" + name, 1);
            // The callback captures this iteration's locals by reference, so it has to run before
            // the iteration ends.
            MakeBuilding("Barracks " + name, 1, [&](engine::SceneObject &object) {
                auto &zone = object.AddComponent<game::OcProduce>();
                engine::SceneObject &root = scenes->CreateObject("Squad " + name);
                root.GetTransform().SetParent(&object.GetTransform(), false);
                game::SquadFormation &layout = LayoutUnder(root, "Layout " + name, kSquad);
                zone.squadFormationRoot = &root.GetTransform();
                auto &barracks = object.AddComponent<game::OcProductionCharacter>();
                barracks.produceZone = &zone;
                barracks.characters = {&SoldierTemplate(plain)};
                // The limit equals the number of soldiers Fill places, so a filled barracks is
                // exactly at its maximum.
                barracks.maxUnits = {kSquad};
                barracks.productionInterval = kLong;
                barracks.autoProduction = true;
                Bar(object, barracks.canvasProgressBar);
                if (isFull)
                    Fill(plain, layout);
            });
            MakeBuilding("Keep " + name, 1, [&](engine::SceneObject &object) {
                auto &barracks = object.AddComponent<game::OcProductionAdvancedCharacter>();
                game::ProductionAdvanceCharacterData row;
                row.MaxUnits = kSquad;
                row.Character = &SoldierTemplate(advanced);
                game::SquadFormation &layout = LayoutUnder(object, "Keep layout " + name, kSquad);
                row.SquadFormation = &layout;
                // The row is copied into the list, so all its fields must be set before this line.
                barracks.productionAdvanceCharacterData.push_back(row);
                barracks.productionInterval = kLong;
                Bar(object, barracks.canvasProgressBar);
                if (isFull)
                    Fill(advanced, layout);
            });
        }
        plain.Initialize();
        advanced.Initialize();
        bus.Fire(game::SignalLevelStart{});
        bus.Fire(game::SignalLevelPrepareComplete{});
        Frame();
        for (int i = 0; i < 4; ++i)
            Tick();
    }
    // GoogleTest declares TestBody pure virtual; the empty override lets the fixture be created
    // without a test runner.
    void TestBody() override {}
    void Tick() {
        plain.Execute();
        advanced.Execute();
    }

private:
    // Takes the component's reference by address of its field, so the one helper wires the bar
    // into both kinds of barracks.
    void Bar(engine::SceneObject &object, engine::ObjectRef<game::CanvasProgressBar> &field) {
        engine::SceneObject &bar = scenes->CreateObject(object.Name() + " bar");
        bar.GetTransform().SetParent(&object.GetTransform(), false);
        auto &view = bar.AddComponent<game::CanvasProgressBar>();
        view.slider = &bar.AddComponent<engine::Slider>();
        field = &view;
    }
    void Fill(game::CharacterData &definition, game::SquadFormation &layout) {
        layout.SetMaxCountIndicators(kSquad);
        for (int i = 0; i < kSquad; ++i)
            Standing(definition, layout);
    }

    // As members of the derived class, the systems are built after the fixture whose context, bus
    // and wallet they receive, and destroyed before it.
    game::ProductionCharacterExecuteSystem plain{context, bus, spawning, wallet, *pools, time};
    game::ProductionAdvanceCharacterExecuteSystem advanced{context, bus, spawning, wallet, *pools, time};
};

Level &World() {
    // Google Benchmark may call a benchmark function several times while it settles the iteration
    // count; the static pointer keeps those calls from rebuilding the level.
    static Level *level = new Level(); // kept for the run: its scene outlives every benchmark
    return *level;
}

void BM_BarracksFrame(benchmark::State &state) {
    Level &level = World();
    level.Tick();
    bench::AllocationCounter allocations;
    for (auto _ : state)
        level.Tick();
    allocations.Report(state);
}
BENCHMARK(BM_BarracksFrame);

} // namespace

BENCHMARK_MAIN();
