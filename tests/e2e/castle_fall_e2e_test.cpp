// The second island's keep falls to the squads, played as a player plays it:
// a profile with the level-2 barracks travels there, the squads bring the
// keep down, every enemy falls with it paying its reward, the soldiers
// cheer and leave three real seconds later, and the battle stays won.

#include "TravelRun.h"

#include "game/battle/IProgressBattleController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcBuildingTarget.h"
#include "game/characters/CharacterData.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/save/DataCompressor.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataLoadController.h"
#include "game/core/services/SoundFxData.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/screens/support/ScreenShot.h"

#include "engine/anim/Animator.h"
#include "engine/behaviour/GraphOwner.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/Random.h"
#include "engine/signals/SignalBus.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace travel_test {
namespace {

// Seeds the engine's random source in SetUp, so the battle's draws start from the same state on
// each run.
constexpr uint64_t kSeed = 5;
// Unit of the timing checks: a tolerance of 2 * kFrame is about 0.033 s. The frame limits in the
// test count at the same rate, so 180 * 60 stands for three minutes.
constexpr double kFrame = 1.0 / 60.0;

// What the player saw as the keep fell.
struct Fall {
    // Negative until the keep falls; the death handler tests for at >= 0 to leave out everyone who
    // died earlier in the battle.
    double at = -1.0; // unscaled seconds
    bool isKeepShown = true;
    std::set<const game::LootAnimation *> loot; // lying or flying as the keep began to fall
    int enemiesReward = 0;                      // the gold of the enemies standing then
    int enemiesStanding = 0;
    int keepReward = 0;
    // Raw pointers, followed only right after the fall while the soldiers still stand; once they
    // have left, only the number of entries is used.
    std::vector<game::CharacterView *> soldiers; // the player's, leader aside
};

// The keep's dark violet stone, lit or shaded, in the top right corner of
// the view from the landing, where the keep stands; its dust is light.
int KeepStonePixels(const screens_test::ShotFrame &frame) {
    // Looks at 120 columns by 180 rows, 21600 pixels in all. Rows count upwards in a ShotFrame, so
    // the highest y values are the top of the picture.
    int count = 0;
    for (int y = screens_test::ScreenShot::kHeight - 180; y < screens_test::ScreenShot::kHeight; ++y)
        for (int x = screens_test::ScreenShot::kWidth - 120; x < screens_test::ScreenShot::kWidth; ++x) {
            const screens_test::ShotRgb c = frame.At(glm::vec2(x, y));
            // A pixel such as (60, 50, 80) counts. Light dust at (200, 190, 180) fails the
            // brightness limits, and a dark green such as (40, 80, 30) fails because its blue is
            // below its green.
            count += c.r < 120 && c.g < 110 && c.b < 140 && c.b >= c.g ? 1 : 0;
        }
    return count;
}

// One death signal: the unscaled time it arrived and the signal's own IsDeathSelf flag.
struct Death {
    double at;
    bool isSelf;
};

// Plays one battle and keeps a timed record of it. Watch subscribes to the island's signals and
// its handlers fill the fields below; the test then drives frames and compares those records with
// each other and with the live scene.
class CastleFall : public TravelRun {
protected:
    void SetUp() override {
        TravelRun::SetUp();
        engine::Random::Seed(kSeed);
    }
    // The handlers refer to this fixture and to the island's controllers, so the subscriptions end
    // before the base tear-down runs.
    void TearDown() override {
        watch.Dispose();
        TravelRun::TearDown();
    }

    // Castle at 1 and the barracks at 2 with gold for its five, at the second island's index.
    void WriteProfile() {
        // The saved buildings are keyed by scene guid, so the guids are read from the shipped
        // scene by object name instead of being written out here. The method returns void because
        // the ASSERT macros need that.
        const nlohmann::json scene = shipped_test::SceneJson("game_level");
        nlohmann::json buildings = nlohmann::json::object();
        for (const auto &[name, level] : {std::pair{"Building_Castle", 1}, {"Building_Barracks", 2}}) {
            const auto guids = shipped_test::GuidsOf(
                scene, [&](const nlohmann::json &object) { return object.value("name", "") == name; });
            // Exactly one match is required, since guids[0] becomes the key; a renamed or
            // duplicated building stops here with its name.
            ASSERT_EQ(guids.size(), 1u) << name;
            // ShouldTransfer follows the level: true for the barracks at 2, false for the castle
            // at 1.
            buildings[guids[0]] = {{"Level", level}, {"IsDestroy", false}, {"ShouldTransfer", level == 2}};
        }
        const nlohmann::json home = {{"Version", 4}, {"BuildingVo", buildings}, {"CheckStartCurrencies", true}};
        // The same home state is stored as both the main and the current level. LastLevelIndex 1
        // is the index the test later expects island_2 to report.
        const nlohmann::json game = {{"LevelPlayerVirtual", 2}, {"LaunchCount", 1}, {"LastLevelIndex", 1},
                                     {"LevelMainVo", home},     {"LevelVo", home},  {"Currencies", {{"Gold", 400}}}};
        const std::optional<std::string> file = game::DataCompressor::ZipStr2Str(game.dump());
        ASSERT_TRUE(file.has_value());
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before StartGame is called. Binary mode keeps the compressed bytes unchanged.
        std::ofstream(dataDir / "gamedata", std::ios::binary) << *file;
    }
    // Looks the level scope up afresh on each call, so it follows the run from island to island.
    // The scope is dereferenced without a check, so call this only while a level is loaded.
    game::GameDataVo &Data() {
        return *LevelScopeWith<game::IGameDataLoadController>()
                    ->Resolve<game::IGameDataLoadController>()
                    .CurrentGameData()
                    .GameDataVo;
    }

    // The gold of the loot dropped since the keep began to fall.
    int DroppedGold() const {
        // Counts only loot missing from the snapshot in fall.loot. If a 10 gold drop lay there
        // before and a 20 gold drop came after, the result is 20.
        int gold = 0;
        for (const game::LootAnimation *loot : services.scenes->FindObjectsOfType<game::LootAnimation>())
            if (!fall.loot.contains(loot))
                gold += Gold(loot->GetCurrencyAmount());
        return gold;
    }
    // Builds the unit list for failure messages; a handle whose unit no longer exists is printed
    // as "(gone)".
    static std::string Names(const game::ICharactersController::CharacterList &units) {
        std::string names;
        for (const auto &unit : units)
            names += (unit.Get() != nullptr ? unit->GetTransform().GameObject().Name() : std::string("(gone)")) + " ";
        return names;
    }
    // A null amount or another currency counts as 0, so callers can add up rewards without
    // checking them first.
    static int Gold(const game::CurrencyAmountPtr &amount) {
        return amount != nullptr && amount->Id() == "Gold" ? amount->Amount() : 0;
    }

    // Records the fall as it happens, and every outcome the battle reports around it.
    void Watch(engine::Scope &island) {
        // These subscriptions are on the given island's own bus, so Watch has to run after that
        // level has loaded and before its battle starts.
        auto &bus = island.Resolve<engine::SignalBus>();
        auto &characters = island.Resolve<game::ICharactersController>();
        // A reference, because the handlers run long after Watch returns and must read the clock's
        // value at that moment, not the one at subscription.
        const double &now = unscaledNow;
        bus.GetStream<game::SignalBuildingDestroyInProcess>()
            .Subscribe([&, this](const game::SignalBuildingDestroyInProcess &signal) {
                engine::SceneObject *keep = Find("Enemy_Keep");
                auto *view = keep != nullptr ? keep->GetComponent<game::BuildingView>() : nullptr;
                // The signal is sent for other buildings too; only the one carrying the keep's
                // guid is recorded.
                if (view == nullptr || view->Guid() != signal.Guid)
                    return;
                // The keep's own reward drops after this, in the same call.
                for (const game::LootAnimation *loot : services.scenes->FindObjectsOfType<game::LootAnimation>())
                    fall.loot.insert(loot);
                for (const auto &amount : keep->GetComponent<game::OcBuildingTarget>()->AddCurrencyOnDestroy())
                    fall.keepReward += Gold(amount);
                // Taken while the enemies are still listed, as they leave the registry when they
                // die. The count and the gold sum skip the same entries, so both describe the same
                // enemies.
                for (const auto &enemy : characters.Enemies()) {
                    if (enemy.Get() == nullptr || enemy->CharacterData() == nullptr)
                        continue;
                    ++fall.enemiesStanding;
                    fall.enemiesReward += Gold(enemy->CharacterData()->RewardOnDeath());
                }
            })
            .AddTo(watch);
        // Delivered after the level's own receiver of the signal has run the fall.
        bus.GetStream<game::SignalBuildingCastleMainDestroy>()
            .Subscribe([&, this](const game::SignalBuildingCastleMainDestroy &) {
                ++falls;
                // Setting the time also opens the recording of deaths in the SignalCharacterDeath
                // handler.
                fall.at = now;
                engine::SceneObject *keep = Find("Enemy_Keep");
                // A keep that is already gone from the scene counts as hidden, the same as an
                // inactive one.
                fall.isKeepShown = keep != nullptr && keep->ActiveInHierarchy();
                for (const auto &unit : characters.Players())
                    if (unit.Get() != nullptr && !unit->IsMainPlayer())
                        fall.soldiers.push_back(unit.Get());
            })
            .AddTo(watch);
        bus.GetStream<game::SignalPlaySoundFx>()
            .Subscribe([&, this](const game::SignalPlaySoundFx &signal) {
                if (signal.SoundFxData != nullptr && signal.SoundFxData->Name() == "SoundVictory")
                    victorySounds.push_back(now);
            })
            .AddTo(watch);
        bus.GetStream<game::SignalBattleComplete>()
            .Subscribe(
                [&, this](const game::SignalBattleComplete &signal) { (signal.IsWin ? wins : losses).push_back(now); })
            .AddTo(watch);
        bus.GetStream<game::SignalPlayersSoldiersOver>()
            .Subscribe([&, this] { soldiersOver.push_back(now); })
            .AddTo(watch);
        bus.GetStream<game::SignalCharacterDeath>()
            .Subscribe([&, this](const game::SignalCharacterDeath &signal) {
                if (signal.CharacterView != nullptr && fall.at >= 0.0)
                    (signal.CharacterView->IsEnemy() ? enemyDeaths : soldierDeaths)
                        .push_back({now, signal.IsDeathSelf});
            })
            .AddTo(watch);
        bus.GetStream<game::SignalAnalyticsCustomSend>()
            .Subscribe([&, this](const game::SignalAnalyticsCustomSend &signal) {
                if (signal.EventName == "LevelFailed")
                    failures.push_back(signal.ToString());
            })
            .AddTo(watch);
        // Runs ahead of the UI phase at kScene - 1 and of the scene's components, so signals sent
        // by either within one frame carry the same time.
        phases.push_back(kernel.AddPhaseCallback(engine::FramePhase::Update, engine::PhaseOrder::kScene - 2,
                                                 "CastleFallClock",
                                                 [this] { unscaledNow = kernel.GetTime().UnscaledTime(); }));
    }

    engine::CompositeDisposable watch;
    double unscaledNow = 0.0;
    Fall fall;
    int falls = 0;
    std::vector<double> victorySounds, wins, losses, soldiersOver;
    std::vector<Death> enemyDeaths, soldierDeaths; // since the fall
    std::vector<std::string> failures;
};

TEST_F(CastleFall, TheKeepFallsTakingEveryEnemyWithItAndTheSoldiersLeaveThreeSecondsLater) {
    // The profile must be on disk before the game is composed, as the run starts from it.
    WriteProfile();
    StartGame();
    ASSERT_NE(AwaitLevel("profile: the main level starts", "game_level"), nullptr);
    // CreatedCharacters can be null, so it is tested before its size is read.
    ASSERT_TRUE(Await(
        "profile: the level-2 barracks fills its squad of five",
        [&] { return Data().LevelVo->CreatedCharacters && Data().LevelVo->CreatedCharacters->size() >= 5; }, 3600));
    ASSERT_TRUE(WalkTo("travel: the leader reaches the travel zone", "TravelStartZone", 0.8f, 900));
    ASSERT_TRUE(Press("travel: the start panel's travel button", "UiBattleActivateView/Safe/Body/Travel", 300));
    ASSERT_TRUE(Press("travel: the islands map's attack button", "UiBattleActivateMapView/Safe/Attack", 300));
    engine::Scope *island = AwaitLevel("travel: island_2 loads", "island_2");
    ASSERT_NE(island, nullptr);
    EXPECT_EQ(island->Resolve<game::ISceneController>().CurrentLevelIndex(), 1);
    // Belongs to the island's scope, so it is used only until the journey home.
    auto &characters = island->Resolve<game::ICharactersController>();
    Watch(*island);

    ASSERT_TRUE(WalkTo("battle: the leader reaches the battle zone", "BattleStartZone", 0.8f, 900));
    ASSERT_TRUE(Press("battle: the start panel's battle button", "UiBattleActivateView/Safe/Body/Battle", 300));
    ASSERT_TRUE(AwaitGone("battle: the start panel closes", "UiBattleActivateView/Safe/Body/Battle", 120));
    // Both shots are judged by the same fixed corner of the view, so the leader waits at one spot
    // while the squads fight.
    const glm::vec3 aside = characters.GetPlayerMainSpawnPoint();
    ASSERT_TRUE(WalkToPoint(
        "battle: the leader is parked aside", [aside] { return std::optional<glm::vec3>(aside); }, 0.5f, 600));
    // Looked up while the keep stands and read only until its first damage, because the object is
    // removed after the fall.
    auto *keepTarget = Find("Enemy_Keep")->GetComponent<game::OcBuildingTarget>();
    ASSERT_TRUE(Await(
        "fall: the squads start on the keep", [&] { return keepTarget->CurrentHealth() < keepTarget->MaxHealth(); },
        180 * 60))
        << characters.Players().size() << " of ours and " << Names(characters.Enemies()) << " stand";
    // The keep as the waiting leader sees it, shot as the squads start on it and as it falls.
    std::string shotError;
    // Without an offscreen window only the pixel comparison is left out; the rest of the test
    // still runs.
    const bool canShoot = screens_test::ScreenShot::Available(shotError);
    screens_test::ShotFrame before;
    if (canShoot)
        before = screens_test::ScreenShot::Take("castle_fall_before", *services.scenes, *events, *services.content);
    // Await tests its condition before running another frame, so it returns right after the frame
    // of the fall, and the checks below see that frame's state.
    ASSERT_TRUE(Await(
        "fall: the squads bring the keep down", [&] { return falls > 0; }, 180 * 60))
        << characters.Players().size() << " of ours and " << Names(characters.Enemies()) << " stand";
    if (canShoot) {
        const screens_test::ShotFrame after =
            screens_test::ScreenShot::Take("castle_fall_after", *services.scenes, *events, *services.content);
        const int stoneBefore = KeepStonePixels(before);
        // The floor of 5000 out of 21600 pixels gives the next comparison something to measure:
        // from 8000 before, fewer than 4000 may remain.
        EXPECT_GT(stoneBefore, 5000) << "the keep stands in the top right corner";
        EXPECT_LT(KeepStonePixels(after), stoneBefore / 2) << "only its rubble is left";
    } else {
        std::cout << "no offscreen window, no shot: " << shotError << "\n";
    }

    // The fall: keep hidden, fanfare, the soldiers stop to cheer.
    EXPECT_FALSE(fall.isKeepShown);
    // Exact equality works on these doubles because both are copies of one frame's clock value; it
    // also demands that the fanfare played exactly once.
    EXPECT_EQ(victorySounds, std::vector<double>{fall.at});
    ASSERT_FALSE(fall.soldiers.empty()) << "no soldier saw the keep fall";
    for (game::CharacterView *soldier : fall.soldiers) {
        EXPECT_FALSE(soldier->GraphOwner()->IsRunning()) << "stopped to cheer";
        EXPECT_EQ(soldier->Animator()->LastTrigger(), "victory");
    }
    EXPECT_TRUE(wins.empty()) << "the enemies' graphs have not run their deaths yet";

    // Next frame every enemy that stood dies by itself through the registry,
    // dropping its reward beside the keep's, and the battle is won.
    EXPECT_GT(fall.enemiesStanding, 0) << "enemies still stood when the keep fell";
    // The limit of 2 allows at most two more frames for the whole list to empty.
    ASSERT_TRUE(Await(
        "fall: every enemy dies with the keep", [&] { return characters.Enemies().empty(); }, 2));
    // With a keep worth 50 and three enemies worth 10 each, 80 gold must have been dropped since
    // the snapshot.
    EXPECT_EQ(DroppedGold(), fall.keepReward + fall.enemiesReward) << "each enemy's reward lies on the ground";
    EXPECT_EQ(static_cast<int>(enemyDeaths.size()), fall.enemiesStanding);
    for (const Death &death : enemyDeaths) {
        EXPECT_TRUE(death.isSelf);
        EXPECT_LE(death.at - fall.at, 2 * kFrame);
    }
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_LE(wins.front() - fall.at, 2 * kFrame);
    EXPECT_TRUE(losses.empty());
    EXPECT_EQ(island->Resolve<game::IProgressBattleController>().GetCurrentStarsCount(), 3);
    RunFrames(1);
    EXPECT_EQ(Find("Enemy_Keep"), nullptr) << "the keep's object goes after the frame";

    // Three real seconds later the soldiers leave; the leader stays.
    ASSERT_TRUE(Await(
        "fall: the soldiers leave", [&] { return !soldiersOver.empty(); }, 4 * 60));
    // Three seconds are 180 frames, so the 240 frame limit above leaves room and this check holds
    // the exact moment.
    EXPECT_NEAR(soldiersOver.front() - fall.at, 3.0, 2 * kFrame);
    // Equal counts mean that each soldier present at the fall has one recorded death.
    ASSERT_EQ(soldierDeaths.size(), fall.soldiers.size());
    for (const Death &death : soldierDeaths) {
        EXPECT_TRUE(death.isSelf);
        EXPECT_NEAR(death.at - fall.at, 3.0, 2 * kFrame);
    }
    ASSERT_EQ(characters.Players().size(), 1u);
    EXPECT_TRUE(characters.Players().front()->IsMainPlayer());
    EXPECT_TRUE(characters.Players().front()->GraphOwner()->IsRunning());

    // The battle stays won: no defeat countdown for an army lost after the win,
    // and the leader captures the island's castle and comes home with 3 stars.
    RunFrames(6 * 60);
    // Six more seconds have passed, enough for a late second result or a LevelFailed event to show
    // up in the records.
    EXPECT_EQ(wins.size(), 1u);
    EXPECT_TRUE(losses.empty());
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
    ASSERT_TRUE(WalkTo("capture: the leader walks into the capture zone", "Castle/CaptureZone", 0.8f, 900));
    ASSERT_TRUE(Press("capture: the result screen's close button", "UiVictoryView/Body/Close", 900));
    // Both the map and its entry may be missing, which leaves stars null and fails the next line
    // instead of crashing.
    const int32_t *stars = Data().CompleteLevelStarsCount ? Data().CompleteLevelStarsCount->Find(1) : nullptr;
    ASSERT_NE(stars, nullptr) << "the result screen saves the stars under index 1";
    EXPECT_EQ(*stars, 3);
    engine::Scope *home = AwaitLevel("return: the main level loads", "game_level");
    ASSERT_NE(home, nullptr);
    // The index has moved on from the island's 1 to 2 now that the island is won.
    EXPECT_EQ(home->Resolve<game::ISceneController>().CurrentLevelIndex(), 2);
    ExpectNoError();
}

} // namespace
} // namespace travel_test
