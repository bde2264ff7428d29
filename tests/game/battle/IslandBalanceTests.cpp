// The islands' balance as a player meets it: each shipped island is played
// headless through the program's own scopes with the army the islands map
// carries there, started as the start panel starts a battle, the leader held
// back, for up to three minutes of game time and five seeds.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/battle/IBattleController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcProductionAdvancedCharacter.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/tables/BuildingData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/scene/Random.h"
#include "engine/signals/SignalBus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace shipped_test {
namespace {

// Seeds run from 1 to this number, and each balance case is played once with each of them.
constexpr int kSeeds = 5;
// Comes to 10800 frames; a battle still open after that stays undecided.
constexpr int kBattleFrames = 180 * 60; // three minutes at the fixed 1/60 s step

// The squad the main level's barracks holds at each level, as the map carries it.
std::vector<std::string> ArmyOfLevel(int level) {
    if (level == 1)
        return std::vector<std::string>(3, "Swordsman");
    if (level == 2)
        return std::vector<std::string>(5, "Swordsman");
    // Any level other than 1 or 2 ends up here, so a further barracks level would need its own
    // branch above.
    return std::vector<std::string>(5, "Knight");
}

struct BalanceCase {
    const char *name;
    int island;        // scene-order index
    int barracksLevel; // of the army carried there
    // False demands a real loss, not just the absence of a win.
    bool isWon;
};

// Undecided stands for a level that did not get ready in time as well as for a battle that ran out
// of frames. No case expects it, so both fail the test.
enum class Outcome { Won, Lost, Undecided };

void PrintTo(Outcome outcome, std::ostream *out) {
    *out << (outcome == Outcome::Won ? "won" : outcome == Outcome::Lost ? "lost" : "undecided");
}

class IslandBalance : public ShippedLevel, public ::testing::WithParamInterface<std::tuple<BalanceCase, int>> {
protected:
    // Runs frames until the level's scope exists and satisfies the condition, or returns null
    // after 90 seconds. The limit is real time, not game time, so a stalled load cannot hang the
    // run.
    engine::Scope *WaitFor(const std::function<bool(engine::Scope &)> &isReady) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (std::chrono::steady_clock::now() < deadline) {
            kernel.RunFrame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            // Looked up again on every turn, because travelling swaps one level for another and an
            // earlier pointer may no longer be the current scope.
            engine::Scope *scope = LevelScopeWith<game::IBattleController>();
            if (scope != nullptr && isReady(*scope))
                return scope;
        }
        return nullptr;
    }
    // The travel flag tells the main level from an island. Without it, the wait after
    // LoadTravelLevel could accept the main level, which is already prepared.
    static bool IsPrepared(engine::Scope &scope, bool isTravel) {
        return scope.Resolve<game::ISceneController>().IsTravelLevel() == isTravel &&
               scope.Resolve<game::IBattleController>().IsLevelPrepareComplete();
    }

    // The start panel's battle start for the carried squads.
    static void StartBattle(engine::Scope &island) {
        auto &characters = island.Resolve<game::ICharactersController>();
        characters.ActivatePlayersBattleNonSquadFormation();
        characters.ActivateAllEnemies();
        auto &data = *island.Resolve<game::IGameDataController>().CurrentGameData();
        // Squads are activated per barracks: each carried entry is matched to a building by id,
        // and its squad index then selects both the formation and the data row that holds the
        // radius.
        for (game::GameEntity *entity : island.Resolve<game::IBuildingsProvider>().GetProductionsAdvanceCharacter()) {
            // An entity without a view, a view without barracks or one without building data is
            // skipped before anything is read from it.
            game::BuildingView *view = entity->hasBuildingView() ? entity->buildingView().BuildingView.Get() : nullptr;
            auto *barracks = view != nullptr ? view->GetComponent<game::OcProductionAdvancedCharacter>() : nullptr;
            if (barracks == nullptr || view->BuildingData() == nullptr)
                continue;
            for (const auto &entry : *data.ArmyTransfer) {
                if (entry->BuildingId != view->BuildingData()->Id())
                    continue;
                game::SquadFormationBase *formation = barracks->GetSquadFormationByIndex(entry->SquadIndex);
                // The cast gives null for a missing formation or one of another kind, and such an
                // entry is passed over.
                auto *squad = dynamic_cast<game::SquadFormation *>(formation);
                const auto &rows = barracks->ProductionAdvanceCharacterDataRows();
                if (squad != nullptr)
                    characters.ActivatePlayersBattleInSquadFormation(
                        *squad, rows[static_cast<size_t>(entry->SquadIndex)].SquadRadius);
            }
        }
    }

    // Plays one battle from a fresh load to its verdict: load the main level, write the army into
    // the game data, travel, subscribe to the results, start, then run frames.
    Outcome Play(const BalanceCase &row, uint64_t seed) {
        // Seeded before loading, so random draws made while the levels are set up follow the seed
        // too.
        engine::Random::Seed(seed);
        LoadGame();
        engine::Scope *level = WaitFor([](engine::Scope &scope) { return IsPrepared(scope, false); });
        if (level == nullptr)
            return Outcome::Undecided;
        auto transfer = std::make_shared<game::ArmyTransferVo>();
        transfer->BuildingId = "Barracks";
        // Squad indices start at 0, so barracks level 1 uses index 0 and level 3 uses index 2.
        transfer->SquadIndex = row.barracksLevel - 1;
        transfer->Characters = std::make_shared<std::vector<std::string>>(ArmyOfLevel(row.barracksLevel));
        auto &data = *level->Resolve<game::IGameDataController>().CurrentGameData();
        // A new list replaces whatever the loaded game carried, so this squad is the only one to
        // travel. It has to be filled before the travel call, as StartBattle reads it back from
        // the game data on the island.
        data.ArmyTransfer = game::NewList<std::shared_ptr<game::ArmyTransferVo>>();
        data.ArmyTransfer->push_back(transfer);
        level->Resolve<game::ISceneController>().LoadTravelLevel(row.island);
        engine::Scope *island = WaitFor([](engine::Scope &scope) { return IsPrepared(scope, true); });
        if (island == nullptr)
            return Outcome::Undecided;

        Outcome outcome = Outcome::Undecided;
        engine::CompositeDisposable watch;
        auto &bus = island->Resolve<engine::SignalBus>();
        // Both subscriptions are made before the battle starts, so a verdict given in its first
        // moments is not missed.
        bus.GetStream<game::SignalBattleComplete>()
            .Subscribe([&](const game::SignalBattleComplete &signal) {
                // A completion without a win decides nothing here; defeat comes from the signal
                // that the player's soldiers are gone. Whichever verdict arrives first stays.
                if (signal.IsWin && outcome == Outcome::Undecided)
                    outcome = Outcome::Won;
            })
            .AddTo(watch);
        bus.GetStream<game::SignalPlayersSoldiersOver>()
            .Subscribe([&] {
                if (outcome == Outcome::Undecided)
                    outcome = Outcome::Lost;
            })
            .AddTo(watch);
        StartBattle(*island);
        // Ends at the first verdict, so a quick battle does not use up the full frame limit.
        for (int frame = 0; frame < kBattleFrames && outcome == Outcome::Undecided; ++frame)
            kernel.RunFrame();
        // The handlers hold references to the local outcome, so they are detached before it goes
        // out of scope.
        watch.Dispose();
        return outcome;
    }
};

TEST_P(IslandBalance, TheArmyOfTheRightLevelWinsAndTheOneBelowLoses) {
    const auto &[row, seed] = GetParam();
    EXPECT_EQ(Play(row, static_cast<uint64_t>(seed)), row.isWon ? Outcome::Won : Outcome::Lost);
}

// Five cases with five seeds make 25 battles. Islands 2 and 3 each appear twice, lost with the
// army one level lower and won with the right one, which pins the difficulty from both sides.
INSTANTIATE_TEST_SUITE_P(Islands, IslandBalance,
                         ::testing::Combine(::testing::Values(BalanceCase{"Island1WonWithLevel1", 0, 1, true},
                                                              BalanceCase{"Island2LostWithLevel1", 1, 1, false},
                                                              BalanceCase{"Island2WonWithLevel2", 1, 2, true},
                                                              BalanceCase{"Island3LostWithLevel2", 2, 2, false},
                                                              BalanceCase{"Island3WonWithLevel3", 2, 3, true}),
                                            ::testing::Range(1, kSeeds + 1)),
                         [](const auto &info) {
                             // Joins case and seed into a unique name such as
                             // Island1WonWithLevel1Seed1, using only letters and digits as
                             // GoogleTest requires.
                             return std::string(std::get<0>(info.param).name) + "Seed" +
                                    std::to_string(std::get<1>(info.param));
                         });

} // namespace
} // namespace shipped_test
