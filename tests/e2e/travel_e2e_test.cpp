// The trip a player makes, through the program's own composition: a profile
// with a filled advanced barracks travels to the first island, wins it with
// the squads, captures its castle and comes home paid; a weaker army loses
// the second island and comes home too.

#include "TravelRun.h"

#include "game/battle/IProgressBattleController.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/core/save/DataCompressor.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataLoadController.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/screens/map/UiMap2DViewPresenter.h"
#include "game/screens/map/UiMapViews.h"

#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/Random.h"
#include "engine/signals/SignalBus.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace travel_test {
namespace {

// Drives the whole game through a player's trip, from a save file written to disk up to the return
// to the main level, and checks the squad, the battle result and the balances. The fixture writes
// the profile, starts the game and then acts by walking the leader and pressing buttons, while
// state is read from services resolved out of a level's scope. Order matters: the profile comes
// before the start, the battle subscriptions before the battle, and the expected balances before
// the result screen is closed, because they are read through the island's scope.
constexpr int kGold = 200;
constexpr uint64_t kSeed = 3;
constexpr int kBattleFrames = 180 * 60; // the squads' three minutes at the fixed step
constexpr float kCaptureDepth = 1.0f;   // how far past the capture zone's centre the leader walks

class TravelTrip : public TravelRun {
protected:
    void SetUp() override {
        TravelRun::SetUp();
        // Seeded after the base setup, so random numbers drawn there do not shift the sequence the
        // test begins with.
        engine::Random::Seed(kSeed);
    }

    // A profile past its start: castle and advanced barracks at level 1, gold for its squad.
    void WriteProfile(int levelIndex) {
        const nlohmann::json scene = shipped_test::SceneJson("game_level");
        nlohmann::json buildings = nlohmann::json::object();
        // The second value of each pair becomes ShouldTransfer: true for the barracks alone, which
        // matches the single army entry the first test finds after the trip.
        for (const auto &[name, transfer] : {std::pair{"Building_Castle", false}, {"Building_Barracks", true}}) {
            const auto guids = shipped_test::GuidsOf(
                scene, [&](const nlohmann::json &object) { return object.value("name", "") == name; });
            // The guid becomes the building's key in the save, so a name carried by no object or
            // by two is refused before guids[0] is read.
            ASSERT_EQ(guids.size(), 1u) << name;
            buildings[guids[0]] = {{"Level", 1}, {"IsDestroy", false}, {"ShouldTransfer", transfer}};
        }
        const nlohmann::json level = {{"Version", 4},
                                      {"BuildingVo", buildings},
                                      {"CreatedCharacters", nlohmann::json::array()},
                                      {"CheckStartCurrencies", true}};
        const nlohmann::json game = {{"LevelPlayerVirtual", 1}, {"LaunchCount", 1}, {"LastLevelIndex", levelIndex},
                                     {"LevelMainVo", level},    {"LevelVo", level}, {"Currencies", {{"Gold", kGold}}}};
        const std::optional<std::string> file = game::DataCompressor::ZipStr2Str(game.dump());
        ASSERT_TRUE(file.has_value());
        std::ofstream(dataDir / "gamedata", std::ios::binary) << *file;
    }

    // Looks the save up through the level scope on each call, so callers ask again after a level
    // change instead of keeping an old pointer. Null when no level scope offers the load
    // controller.
    game::GameDataVo *Saved() {
        engine::Scope *scope = LevelScopeWith<game::IGameDataLoadController>();
        return scope != nullptr ? scope->Resolve<game::IGameDataLoadController>().CurrentGameData().GameDataVo.get()
                                : nullptr;
    }
    static int Alive(const game::ICharactersController::CharacterList &units) {
        int count = 0;
        for (const auto &unit : units)
            count += unit.Get() != nullptr && unit->Health.Value() > 0.0f ? 1 : 0;
        return count;
    }
    // Gives 0 while the save or a part on the way to the list is absent, so it can be polled while
    // the squad fills.
    size_t Created() {
        game::GameDataVo *saved = Saved();
        return saved != nullptr && saved->LevelVo && saved->LevelVo->CreatedCharacters
                   ? saved->LevelVo->CreatedCharacters->size()
                   : 0;
    }

    // The main level with its squad filled, then the islands map's attack: the island's level scope.
    std::map<std::string, int> Balances() {
        // Copied by value, so a snapshot taken before the trip keeps its numbers while the save
        // changes. Without a save or a currency list the map is empty.
        std::map<std::string, int> balances;
        if (game::GameDataVo *saved = Saved(); saved != nullptr && saved->Currencies)
            for (const auto &[id, amount] : *saved->Currencies)
                balances[id] = amount;
        return balances;
    }

    // Each reward currency: its balance before the trip, the reward for the stars reached and the battle's tally.
    std::map<std::string, int> ExpectedBalances(game::IProgressBattleController &progress) {
        // Only currencies named in the reward are expected; a tally in another currency is left
        // out. A currency not held before the trip counts as 0, since operator[] inserts it. With
        // 200 before, a reward of 50 and a tally of 7, the expected balance is 257.
        std::map<std::string, int> expected;
        for (const game::CurrencyAmountPtr &reward : progress.GetRewardFromLevel())
            expected[reward->Id()] = beforeTrip[reward->Id()] + reward->Amount();
        for (const game::CurrencyAmountPtr &tally : progress.GetCollectedResources())
            if (expected.contains(tally->Id()))
                expected[tally->Id()] += tally->Amount();
        return expected;
    }
    void ExpectBalances(const std::map<std::string, int> &expected) {
        std::map<std::string, int> after = Balances();
        for (const auto &[id, balance] : expected)
            EXPECT_EQ(after[id], balance) << id;
    }

    engine::Scope *TravelFromHome(const std::string &island) {
        // A step that fails ends the trip with null, so the tests have one result to check.
        engine::Scope *home = AwaitLevel("profile: the main level starts", "game_level");
        if (home == nullptr)
            return nullptr;
        if (!Await(
                "profile: the barracks fills its squad", [&] { return Created() >= 3; }, 3600))
            return nullptr;
        if (!WalkTo("travel: the leader reaches the travel zone", "TravelStartZone", 0.8f, 900) ||
            !Press("travel: the start panel's travel button", "UiBattleActivateView/Safe/Body/Travel", 300))
            return nullptr;
        // Taken once the squad is filled and before the attack, so gold spent at home does not
        // enter the comparison after the trip.
        beforeTrip = Balances();
        mapCastle = OfferedCastle(home->Resolve<game::UiMap2DViewPresenter>());
        if (!Press("travel: the islands map's attack button", "UiBattleActivateMapView/Safe/Attack", 300))
            return nullptr;
        return AwaitLevel("travel: " + island + " loads", island);
    }

    // The one castle the islands map lets the player pick; -1 for none or several.
    static int OfferedCastle(const game::UiMap2DViewPresenter &map) {
        // Castles without a visual, a button or an interactable button are passed over. If 0 and 2
        // can both be picked, the second hit returns -1 at once, so a map that offers a choice
        // fails the same way as one that offers nothing.
        int offered = -1;
        for (const auto &[number, ref] : map.Castles()) {
            const game::UiCastleVisual *visual = ref.Get() != nullptr ? ref->castleVisual.Get() : nullptr;
            const engine::Button *select = visual != nullptr ? visual->buttonSelect.Get() : nullptr;
            if (select == nullptr || !select->IsInteractable())
                continue;
            if (offered != -1)
                return -1;
            offered = number;
        }
        return offered;
    }

    // The leader starts the battle at the island's zone, then is parked out of the fight: back on his spawn
    // point, stepping onto it from behind so that he faces the island as he did when he landed. The squads
    // turn to the leader's facing while they wait, so a leader left looking away from the enemy would
    // change the fight.
    bool StartBattle(engine::Scope &island) {
        if (!WalkTo("battle: the leader reaches the battle zone", "BattleStartZone", 0.8f, 900) ||
            !Press("battle: the start panel's battle button", "UiBattleActivateView/Safe/Body/Battle", 300) ||
            !AwaitGone("battle: the start panel closes", "UiBattleActivateView/Safe/Body/Battle", 120))
            return false;
        const glm::vec3 spawn = island.Resolve<game::ICharactersController>().GetPlayerMainSpawnPoint();
        engine::SceneObject *zone = Find("BattleStartZone");
        if (zone == nullptr) {
            ADD_FAILURE() << "the island has no battle zone";
            return false;
        }
        // Points from the zone to the spawn point, flattened to the ground. With the zone at z =
        // 10 and the spawn at z = 0 it becomes (0, 0, -1) once normalized, so the leader first
        // goes to z = -1 and his last walk runs towards +z, facing the zone. The two points must
        // differ on the ground, since a zero vector cannot be normalized.
        glm::vec3 back = spawn - zone->GetTransform().Position();
        back.y = 0.0f;
        const glm::vec3 behind = spawn + glm::normalize(back);
        return WalkToPoint(
                   "battle: the leader walks behind his spawn point",
                   [behind] { return std::optional<glm::vec3>(behind); }, 0.3f, 600) &&
               WalkToPoint(
                   "battle: the leader is parked on his spawn point, facing the island",
                   [spawn] { return std::optional<glm::vec3>(spawn); }, 0.3f, 600);
    }
    // The leader walks past the capture zone's centre towards the castle: a replay's leader, pushed aside by
    // soldiers standing on his way, then still ends inside it.
    bool WalkIntoCaptureZone() {
        engine::SceneObject *zone = Find("Castle/CaptureZone");
        const std::optional<glm::vec3> leader = LeaderPosition();
        if (zone == nullptr || !leader) {
            ADD_FAILURE() << "the island has no capture zone or no leader";
            return false;
        }
        // The horizontal way from the leader to the zone's centre, extended by kCaptureDepth. A
        // leader at x = 0 and a centre at x = 10 give a target of x = 11. He must not already
        // stand on the centre, or there is no direction to normalize.
        glm::vec3 way = zone->GetTransform().Position() - *leader;
        way.y = 0.0f;
        const glm::vec3 deep = zone->GetTransform().Position() + glm::normalize(way) * kCaptureDepth;
        return WalkToPoint(
            "capture: the leader walks into the capture zone", [deep] { return std::optional<glm::vec3>(deep); }, 0.3f,
            900);
    }
    void WatchBattle(engine::Scope &island) {
        // Wins and losses are counted separately, so a test can wait for a win and also see that
        // no loss was signalled. Subscribe before the battle starts, or an early signal is missed.
        island.Resolve<engine::SignalBus>()
            .GetStream<game::SignalBattleComplete>()
            .Subscribe([this](const game::SignalBattleComplete &signal) { (signal.IsWin ? wins : losses) += 1; })
            .AddTo(watch);
    }
    void TearDown() override {
        // The subscriptions end before the base class tears the game down, so these handlers do
        // not run during teardown.
        watch.Dispose();
        TravelRun::TearDown();
    }

    engine::CompositeDisposable watch;
    std::map<std::string, int> beforeTrip;
    int mapCastle = -1; // the castle the islands map opened at
    int wins = 0;
    int losses = 0;
};

TEST_F(TravelTrip, TheFilledSquadTravelsFromTheMainLevelToTheFirstIsland) {
    WriteProfile(0);
    StartGame();
    engine::Scope *island = TravelFromHome("island_1");
    ASSERT_NE(island, nullptr);
    EXPECT_EQ(mapCastle, 0) << "the islands map opens at castle 0";
    EXPECT_EQ(island->Resolve<game::ISceneController>().CurrentLevelIndex(), 0) << "the map attacks castle 0";
    game::GameDataVo *saved = Saved();
    ASSERT_TRUE(saved != nullptr && saved->ArmyTransfer);
    ASSERT_EQ(saved->ArmyTransfer->size(), 1u);
    const game::ArmyTransferVo &army = *saved->ArmyTransfer->front();
    EXPECT_EQ(army.BuildingId, std::optional<std::string>("Barracks"));
    EXPECT_EQ(army.SquadIndex, 0);
    EXPECT_EQ(*army.Characters, std::vector<std::string>(3, "Swordsman"));
    // The squad's layout at the island's barracks: one row, centred on it, a soldier's width apart.
    engine::SceneObject *barracks = Find("Building_Barracks");
    ASSERT_NE(barracks, nullptr);
    std::vector<glm::vec3> row;
    for (const auto &unit : island->Resolve<game::ICharactersController>().Players())
        if (unit.Get() != nullptr && unit->CharacterDataId() == "Swordsman")
            row.push_back(unit->GetTransform().Position());
    ASSERT_EQ(row.size(), 3u);
    // Sorted by x, because the order of Players() need not follow the positions; row[1] is then
    // the middle soldier and must stand on the barracks' centre line.
    std::sort(row.begin(), row.end(), [](const glm::vec3 &a, const glm::vec3 &b) { return a.x < b.x; });
    const glm::vec3 home = barracks->GetTransform().Position();
    EXPECT_NEAR(row[1].x, home.x, 0.1f);
    EXPECT_LT(glm::distance(row[1], home), 6.0f);
    for (size_t i = 1; i < row.size(); ++i) {
        EXPECT_NEAR(row[i].z, row[0].z, 0.1f);
        EXPECT_GT(row[i].x - row[i - 1].x, 1.0f);
    }
    ExpectNoError();
}

TEST_F(TravelTrip, TheSquadWinsTheFirstIslandAndTheTripComesHomePaid) {
    WriteProfile(0);
    StartGame();
    engine::Scope *island = TravelFromHome("island_1");
    ASSERT_NE(island, nullptr);
    auto &characters = island->Resolve<game::ICharactersController>();
    WatchBattle(*island);
    ASSERT_TRUE(StartBattle(*island));
    // Taken after the leader is parked, because the idle time below is measured from here. A win
    // 4000 frames in is followed by 6800 idle frames, which makes 10800 in total.
    const int battleStart = Frame();
    ASSERT_TRUE(Await(
        "battle: the squads win by themselves", [&] { return wins > 0; }, kBattleFrames))
        << Alive(characters.Players()) << " of the army and " << Alive(characters.Enemies()) << " enemies stand";
    EXPECT_EQ(losses, 0);
    auto &progress = island->Resolve<game::IProgressBattleController>();
    EXPECT_EQ(progress.GetCurrentStarsCount(), 3);

    // The program's replay of this script is not seeded, so its battle may end at any time the squads have.
    IdleUntil(battleStart + kBattleFrames);
    ASSERT_TRUE(WalkIntoCaptureZone());
    // Worked out after the capture and before the close button, while the island's progress
    // controller is still there to ask.
    const std::map<std::string, int> expected = ExpectedBalances(progress);
    ASSERT_FALSE(expected.empty()) << "the island pays for 3 stars";
    ASSERT_TRUE(Press("capture: the result screen's close button", "UiVictoryView/Body/Close", 900));
    game::GameDataVo *saved = Saved();
    ASSERT_NE(saved, nullptr);
    ASSERT_TRUE(saved->CompleteLevelStarsCount);
    const int32_t *stars = saved->CompleteLevelStarsCount->Find(0);
    ASSERT_NE(stars, nullptr) << "the result screen saves the stars under index 0";
    EXPECT_EQ(*stars, 3);

    engine::Scope *home = AwaitLevel("return: the main level loads", "game_level");
    ASSERT_NE(home, nullptr);
    auto &scenes = home->Resolve<game::ISceneController>();
    EXPECT_EQ(scenes.CurrentLevelIndex(), 1);
    EXPECT_EQ(Saved()->LastLevelIndex, 1);
    ExpectBalances(expected);
    ExpectNoError();
    // The input the program replays in tests/e2e/castle_travel.py.
    if (const char *path = std::getenv("CASTLE_WRITE_TRAVEL_SCRIPT"))
        std::ofstream(path) << ScriptText();
}

// Starts at index 1, so the islands map offers castle 1 and the island is island_2. After a loss
// the index must still be 1, while the balances follow the same formula as after a win.
TEST_F(TravelTrip, ALostBattleReportsTheArmysDeathAndComesHomeAtTheSameIndex) {
    WriteProfile(1);
    StartGame();
    engine::Scope *island = TravelFromHome("island_2");
    ASSERT_NE(island, nullptr);
    EXPECT_EQ(mapCastle, 1) << "the islands map opens at castle 1";
    std::vector<std::string> failures;
    double lastDeath = -1.0;
    double failedAt = -1.0;
    auto &bus = island->Resolve<engine::SignalBus>();
    bus.GetStream<game::SignalAnalyticsCustomSend>()
        .Subscribe([&](const game::SignalAnalyticsCustomSend &signal) {
            if (signal.EventName != "LevelFailed")
                return;
            failedAt = kernel.GetTime().UnscaledTime();
            failures.push_back(signal.ToString());
        })
        .AddTo(watch);
    auto &characters = island->Resolve<game::ICharactersController>();
    characters.OnDeathCharacter()
        .Subscribe([&](game::CharacterView *unit) {
            // Overwritten by each death on the player's side, so it ends up holding the last one.
            // Both times use the unscaled clock, so a change of time scale between them does not
            // distort the difference.
            if (unit != nullptr && !unit->IsEnemy())
                lastDeath = kernel.GetTime().UnscaledTime();
        })
        .AddTo(watch);
    WatchBattle(*island);
    ASSERT_TRUE(StartBattle(*island));
    // The limit is 14400 frames, four minutes against the battle's three, which leaves room for
    // the delay before the result screen.
    ASSERT_TRUE(Await(
        "defeat: the result screen opens", [&] { return TapPoint("UiVictoryView/Body/Close").has_value(); }, 240 * 60))
        << failures.size() << " failure events, " << Alive(characters.Players()) << " of the army and "
        << Alive(characters.Enemies()) << " enemies stand";
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("cause=ArmyDeathTimeout"), std::string::npos) << failures[0];
    // If the last soldier falls at 62.0, the event has to come between 66.9 and 67.1.
    EXPECT_NEAR(failedAt - lastDeath, 5.0, 0.1) << "five seconds of unscaled time after the last soldier";
    const std::map<std::string, int> expected = ExpectedBalances(island->Resolve<game::IProgressBattleController>());
    ASSERT_TRUE(Press("defeat: the result screen's close button", "UiVictoryView/Body/Close", 300));
    engine::Scope *home = AwaitLevel("defeat: the main level loads", "game_level");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->Resolve<game::ISceneController>().CurrentLevelIndex(), 1);
    ExpectBalances(expected);
    ExpectNoError();
}

} // namespace
} // namespace travel_test
