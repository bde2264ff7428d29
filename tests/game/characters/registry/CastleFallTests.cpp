// The fall of the enemy's main castle: the castle goes, every enemy dies at
// once through the registry, and the player's units other than the leader
// die three real seconds later, never after the level has ended.

#include "RegistryFixture.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcCastleMainLevel.h"
#include "game/characters/registry/CastleMainDestroyController.h"
#include "game/core/level/ITargetCameraController.h"
#include "game/core/services/SoundFxData.h"

#include "engine/behaviour/GraphOwner.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace registry_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A camera that never moves. Both moves run their completion callback inside the call itself, so a
// sequence that waits for the camera goes straight on and the tests measure its own delays only.
// The returned tween is empty, and the in and out calls drop their callbacks.
class StillCamera final : public game::ITargetCameraController {
public:
    game::TargetCameraView *TargetCamera() const override { return nullptr; }
    engine::VirtualCamera *VirtualCamera() const override { return nullptr; }
    bool IsBlockFollowToLeader() const override { return false; }
    engine::Tween MoveToBySpeed(const glm::vec3 &, float, std::function<void()> complete) override {
        if (complete)
            complete();
        return {};
    }
    engine::Tween MoveToByDuration(const glm::vec3 &, float, std::function<void()> complete) override {
        if (complete)
            complete();
        return {};
    }
    void SetPositionTo(const glm::vec3 &) override {}
    void BlockFollowToLeader(bool) override {}
    void SetCameraPreset(int) override {}
    void CameraOut(std::function<void()>) override {}
    void CameraIn(std::function<void()>) override {}
    void SetCameraInFov() override {}
};

class CastleFallTest : public RegistryFixture {
protected:
    CastleFallTest() {
        // Units of this definition carry a reward of 5 gold, so a death that pays out shows up in
        // the journal as one line starting with "drop ".
        data.rewardOnDeath = std::make_shared<game::CurrencyAmount>(gold, 5);
        data.shouldUseStack = true;
        victory.SetIdentity("SoundsData/SoundFx/Victory", "Victory");
        bus.GetStream<game::SignalPlaySoundFx>()
            .Subscribe([this](const game::SignalPlaySoundFx &s) {
                // Compared by address, so another sound effect, even one with the same identity,
                // is not noted.
                if (s.SoundFxData == &victory)
                    journal.push_back("victory sound");
            })
            .AddTo(taps);
    }
    // One test disposes and resets the controller itself, hence the null check.
    ~CastleFallTest() override {
        if (fall)
            fall->Dispose();
    }

    // The order matters: the controller takes the registry by reference, so the registry must
    // exist and the level must have started first. The journal is cleared last, so that it holds
    // nothing from the level start.
    SceneUnits Start() {
        SceneUnits units = BuildLevel();
        NewRegistry();
        StartLevel();
        castleObject = &scenes->CreateObject("Enemy Castle");
        auto &view = castleObject->AddComponent<game::BuildingView>();
        view.isEnemy = true;
        auto &level = castleObject->AddComponent<game::OcCastleMainLevel>();
        level.soundVictory = &victory;
        castle = context.CreateEntity();
        castle->AddBuildingView(&view);
        castle->AddCastleMainLevel(&level);
        fall = std::make_unique<game::CastleMainDestroyController>(bus, Registry(), input, camera, config, *pools);
        fall->Initialize();
        journal.clear();
        return units;
    }
    void Fall() { bus.Fire(game::SignalBuildingCastleMainDestroy{castle}); }
    // Searching backwards from position 0 can match only at the start of a line, so this is a
    // prefix test.
    size_t Drops() const {
        return static_cast<size_t>(std::count_if(journal.begin(), journal.end(),
                                                 [](const std::string &line) { return line.rfind("drop ", 0) == 0; }));
    }

    game::SoundFxData victory;
    StillCamera camera;
    engine::SceneObject *castleObject = nullptr;
    game::GameEntity *castle = nullptr;
    // Declared last and so destroyed first, while the camera and the sound it was given to work
    // with still exist.
    std::unique_ptr<game::CastleMainDestroyController> fall;
};

TEST_F(CastleFallTest, TheCastleGoesEveryEnemyDiesWithItsRewardAndTheBattleIsWon) {
    Start();
    Fall();
    EXPECT_FALSE(castleObject->ActiveSelf());
    EXPECT_TRUE(castle->isDestroyed());
    // The castle is gone within the signal itself, but the enemies are checked after time has
    // moved on.
    StepSeconds(0.1);
    auto sound = std::find(journal.begin(), journal.end(), "victory sound");
    auto firstDeath = std::find(journal.begin(), journal.end(), "SignalCharacterDeath self");
    // If the sound was never played, find returns the end of the journal, which lies before
    // nothing, and the check fails as it should.
    EXPECT_TRUE(sound < firstDeath) << "the sound plays before the enemies fall";

    EXPECT_THAT(Registry().Enemies(), IsEmpty());
    EXPECT_EQ(Drops(), 3u) << "each enemy's reward drops through the registry";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "SignalBattleComplete win"), 1);
    EXPECT_THAT(Names(Registry().Players()), ElementsAre("Leader", "Soldier A", "Soldier B")) << "not yet";
}

TEST_F(CastleFallTest, ThePlayersUnitsDieThreeSecondsLaterButTheLeaderIsNeitherStoppedNorKilled) {
    SceneUnits units = Start();
    Fall();
    EXPECT_FALSE(units.soldierA->GraphOwner()->IsRunning()) << "the victory loop stopped them";
    EXPECT_TRUE(units.leader->GraphOwner()->IsRunning());
    // The two waits lie on either side of the delay: 2.9 s is just short of three seconds, and 2.9
    // + 0.3 = 3.2 s is just past it. Clearing the journal between them leaves the drops of the
    // enemies out of the count below.
    StepSeconds(2.9);
    EXPECT_THAT(Names(Registry().Players()), ElementsAre("Leader", "Soldier A", "Soldier B"));

    journal.clear();
    StepSeconds(0.3);
    EXPECT_THAT(Names(Registry().Players()), ElementsAre("Leader"));
    EXPECT_EQ(Drops(), 0u) << "self-deaths drop nothing";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "SignalPlayersSoldiersOver"), 1);
    EXPECT_NE(Registry().PlayerMain(), nullptr);
    EXPECT_TRUE(units.leader->GraphOwner()->IsRunning());
}

TEST_F(CastleFallTest, WithNoEnemyLeftNoneDiesAndThePlayersUnitsStillDie) {
    SceneUnits units = Start();
    for (TestCharacterView *enemy : {units.enemyNear, units.enemyMid, units.enemyFar})
        Kill(*enemy);
    ASSERT_THAT(Registry().Enemies(), IsEmpty());
    // The three kills above dropped their own rewards, which must not count as drops of the fall.
    journal.clear();

    Fall();
    StepSeconds(3.2);
    EXPECT_EQ(Drops(), 0u);
    EXPECT_THAT(Names(Registry().Players()), ElementsAre("Leader"));
}

TEST_F(CastleFallTest, APauseOfGameTimeDoesNotDelayTheRemoval) {
    Start();
    Fall();
    // With game time at zero the delay can run out on real time alone. The check waits for one
    // step at normal scale, so it does not demand that the deaths finish while time stands still.
    time.SetTimeScale(0.0f);
    StepSeconds(3.2);
    time.SetTimeScale(1.0f);
    Step();
    EXPECT_THAT(Names(Registry().Players()), ElementsAre("Leader"));
}

TEST_F(CastleFallTest, ALevelEndedBeforeTheRemovalRunsNothingAfterIt) {
    SceneUnits units = Start();
    Fall();
    StepSeconds(1.0);
    // One second into the wait. The three seconds that follow bring the total to 4 s, well past
    // the moment of the removal, so a callback that survived the disposal would show.
    fall->Dispose();
    fall.reset(); // the level scope is gone with its services
    StepSeconds(3.0);
    EXPECT_THAT(Names(Registry().Players()), ElementsAre("Leader", "Soldier A", "Soldier B"));
    EXPECT_FALSE(units.soldierA->IsDeath());
}

TEST_F(CastleFallTest, ASecondCastleSignalRepeatsTheSequence) {
    Start();
    Fall();
    Fall();
    // The second signal names a castle that is already inactive and destroyed, and the sound still
    // plays again. The removal then meets a side that may already be down to its leader and must
    // leave it so.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "victory sound"), 2);
    StepSeconds(3.2);
    EXPECT_THAT(Names(Registry().Players()), ElementsAre("Leader"));
}

} // namespace
} // namespace registry_test
