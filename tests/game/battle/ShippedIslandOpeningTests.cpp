// island_3's closed island under the program's own scopes: the gate's fall
// opens it, what it holds joins the level, and the level ends at the
// island's own castle.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/battle/IBattleController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcBuildingTarget.h"
#include "game/buildings/components/OcOpenIsland.h"
#include "game/characters/CharacterView.h"
#include "game/characters/HitData.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/LevelVo.h"
#include "game/core/scenes/IDataLoadController.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/scenes/SceneLoadedDto.h"
#include "game/core/signals/LevelSignals.h"
#include "game/monetisation/RwChestPlacement.h"
#include "game/screens/support/ScreenShot.h"

#include "engine/camera/Camera.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/UiEventSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace shipped_test {
namespace {

// Zero-based place in the island order: island_1 is 0 and island_2 is 1, so 2 loads island_3, the
// name SetUp then waits for.
constexpr int kIsland3 = 2;
// Looked up by object name in the scene, so a guard renamed there has to be renamed here too.
const std::vector<std::string> kIslandGuards{"Guard_C", "Guard_D"};

class ShippedIslandOpening : public ShippedLevel {
protected:
    // The scene controller comes from the main level's scope, so that level has to be ready before
    // the travel can be asked for. A fatal failure here makes gtest skip the test body, so the
    // tests may use level without checking it.
    void SetUp() override {
        ShippedLevel::SetUp();
        LoadGame();
        engine::Scope *main = WaitForPrepared("game_level");
        ASSERT_NE(main, nullptr) << "the main level never got ready";
        main->Resolve<game::ISceneController>().LoadTravelLevel(kIsland3);
        level = WaitForPrepared("island_3");
        ASSERT_NE(level, nullptr) << "island_3 never got ready";
        // Wins are counted rather than flagged, so a battle that completes twice shows as 2. A
        // lost battle adds 0.
        level->Resolve<engine::SignalBus>()
            .GetStream<game::SignalBattleComplete>()
            .Subscribe([this](const game::SignalBattleComplete &signal) { wins += signal.IsWin ? 1 : 0; })
            .AddTo(watch);
    }
    void TearDown() override {
        // The callback writes to this fixture, so it is dropped before the base takes the level
        // down.
        watch.Dispose();
        ShippedLevel::TearDown();
    }

    // The search takes in switched-off objects as well, which is how the tests reach the closed
    // island. With several objects of one name the first found wins, and with none the result is
    // null.
    engine::SceneObject *Find(const std::string &name) const {
        for (engine::Transform *transform : services.scenes->FindObjectsOfType<engine::Transform>(true))
            if (transform->GameObject().Name() == name)
                return &transform->GameObject();
        return nullptr;
    }
    // Null stands both for a missing object and for an object without that component.
    template <class T> T *Named(const std::string &name) const {
        engine::SceneObject *object = Find(name);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    game::ICharactersController &Characters() const { return level->Resolve<game::ICharactersController>(); }
    game::SceneLoadedDto &Inventory() const { return level->Resolve<game::IDataLoadController>().SceneLoadedData(); }

    bool IsLiveEnemy(const std::string &name) const {
        game::CharacterView *unit = Named<game::CharacterView>(name);
        const auto &enemies = Characters().Enemies();
        // The null test comes first because the health is read through the pointer. The list is
        // compared by pointer, so another enemy of the same name does not pass for this one.
        return unit != nullptr && unit->Health.Value() > 0.0f &&
               std::any_of(enemies.begin(), enemies.end(), [&](const auto &ref) { return ref.Get() == unit; });
    }
    // How often the inventory list holds the object of that name.
    template <class T> long Listed(const std::vector<engine::ObjectRef<T>> &list, const std::string &name) const {
        // -1 means the scene has no such object, 0 that it exists but is not listed, and 2 that it
        // was added twice. A test that expects 1 therefore catches all three.
        T *wanted = Named<T>(name);
        return wanted == nullptr
                   ? -1
                   : std::count_if(list.begin(), list.end(), [&](const auto &ref) { return ref.Get() == wanted; });
    }

    // Every enemy building target but the gate falls, then every enemy unit.
    void ClearAllButTheGate() {
        for (game::OcBuildingTarget *target : services.scenes->FindObjectsOfType<game::OcBuildingTarget>()) {
            // A target without a BuildingView is passed over, as are the player's own buildings
            // and those that cannot be destroyed.
            auto *building = target->GetComponent<game::BuildingView>();
            if (building != nullptr && building->IsEnemy() && !target->IsNonDestructable() &&
                target->GameObject().Name() != "Enemy_Gate")
                target->ApplyDamage(game::DamageData{target->MaxHealth(), nullptr});
        }
        // The frames let the falls play out before the units are killed, and the same wait after
        // the units gives the battle time to judge the result.
        RunFrames(30);
        Characters().KillAllEnemies();
        RunFrames(30);
    }
    void FellTheGate() {
        auto *gate = Named<game::OcBuildingTarget>("Enemy_Gate");
        // A missing gate fails the test but leaves just this helper, so the calling test runs on
        // to its own checks.
        ASSERT_NE(gate, nullptr);
        gate->ApplyDamage(game::DamageData{gate->MaxHealth(), nullptr});
        RunFrames(30);
    }
    // False covers a null castle, a castle without a CaptureZone child and a zone hidden by an
    // inactive parent, not just a zone that is switched off itself.
    static bool ZoneShown(engine::SceneObject *castle) {
        engine::Transform *zone = castle != nullptr ? castle->GetTransform().Find("CaptureZone") : nullptr;
        return zone != nullptr && zone->GameObject().ActiveInHierarchy();
    }

    engine::Scope *level = nullptr;
    engine::CompositeDisposable watch;
    int wins = 0;
};

TEST_F(ShippedIslandOpening, TheGatesFallOpensTheIslandWhoseEnemiesThenEndTheBattleAtItsCastle) {
    auto *island = Named<game::OcOpenIsland>("Island_Opener");
    ASSERT_NE(island, nullptr);
    ASSERT_NE(Find("Island"), nullptr);
    // The closed state is checked first, so that the opposite values further down can be put down
    // to the gate.
    EXPECT_FALSE(island->IsActivate);
    EXPECT_FALSE(Find("Island")->ActiveSelf());
    EXPECT_TRUE(Find("Island_Clouds")->ActiveSelf());

    // With all else dead the gate alone must hold the battle open, hence no win yet. When it falls
    // there must still be no win, because the guards have to join the battle before its end is
    // judged.
    ClearAllButTheGate();
    EXPECT_EQ(wins, 0) << "the gate still stands";
    FellTheGate();

    EXPECT_TRUE(island->IsActivate);
    EXPECT_TRUE(Find("Island")->ActiveInHierarchy());
    EXPECT_FALSE(Find("Island_Clouds")->ActiveSelf());
    EXPECT_FALSE(Find("Island_Closed")->ActiveSelf());
    // The listed enemies were already killed in ClearAllButTheGate, so a guard who is alive and
    // listed now has joined through the opening.
    for (const std::string &guard : kIslandGuards)
        EXPECT_TRUE(IsLiveEnemy(guard)) << guard << " counts in the battle";
    EXPECT_EQ(wins, 0) << "the island's guards still stand";

    // What the island holds is listed once.
    EXPECT_EQ(Listed(Inventory().RwChestPlacements, "RwChestSpot_Island"), 1);
    EXPECT_EQ(Listed(Inventory().CollectedResources, "Tree_Island"), 1);
    EXPECT_EQ(Listed(Inventory().CollectedResources, "Rock_Island"), 1);
    EXPECT_EQ(Listed(Inventory().Buildings, "Castle_Island"), 1);

    // The guards are on the enemy list by now, so this second call reaches them and brings the one
    // win.
    Characters().KillAllEnemies();
    RunFrames(30);
    EXPECT_EQ(wins, 1);
    EXPECT_FALSE(ZoneShown(Find("Castle"))) << "the castle of an open island stays closed";
    EXPECT_TRUE(ZoneShown(Find("Castle_Island"))) << "the level ends at the island's castle";
    ExpectNoError();
}

TEST_F(ShippedIslandOpening, AnIslandWhoseGuardsAreSavedAsFallenEndsTheBattleWhenItOpens) {
    // A reference into the live save data, so the guids added below are what the level finds when
    // the island opens.
    auto &data = *level->Resolve<game::IGameDataController>().CurrentGameData();
    ASSERT_NE(data.LevelVo, nullptr);
    // The list may be null in a save, so it is created before anything is added.
    if (data.LevelVo->SceneCharactersDestroyed == nullptr)
        data.LevelVo->SceneCharactersDestroyed = game::NewList<std::string>();
    for (const std::string &guard : kIslandGuards) {
        auto *view = Named<game::CharacterView>(guard);
        ASSERT_NE(view, nullptr) << guard;
        // The guids go in while the island is still closed. Written after the gate's fall, they
        // would come too late to keep the guards out of the battle.
        data.LevelVo->SceneCharactersDestroyed->push_back(view->Guid());
    }

    ClearAllButTheGate();
    EXPECT_EQ(wins, 0);
    FellTheGate();
    EXPECT_TRUE(Named<game::OcOpenIsland>("Island_Opener")->IsActivate);
    // No second KillAllEnemies is needed here: the count goes from 0 to 1 within the frames that
    // FellTheGate runs.
    EXPECT_EQ(wins, 1) << "nothing hostile is left once it opens";
    // Find also sees switched-off objects, so null means the guard is gone and not merely hidden.
    EXPECT_EQ(Find("Guard_C"), nullptr) << "a guard saved as fallen is removed";
    EXPECT_TRUE(ZoneShown(Find("Castle_Island")));
    ExpectNoError();
}

// The clouds' white, against the sand and stone the opening uncovers.
bool IsCloudWhite(screens_test::ShotRgb c) {
    // All three channels must pass, so a bright but yellowish sand such as 240, 230, 200 fails on
    // blue.
    return c.r > 225 && c.g > 225 && c.b > 225;
}

TEST_F(ShippedIslandOpening, TheCloudsOverTheClosedIslandGoWhenItOpens) {
    std::string error;
    // Without an offscreen window no picture can be taken, so the test is skipped rather than
    // failed.
    if (!screens_test::ScreenShot::Available(error))
        GTEST_SKIP() << "no offscreen window: " << error;
    // The leader stands by the gate, where the camera frames the island.
    game::CharacterView *leader = Characters().PlayerMain();
    ASSERT_NE(leader, nullptr);
    leader->GetTransform().SetPosition(glm::vec3(9.0f, 0.0f, 2.0f));
    RunFrames(120); // the camera follows
    engine::Camera *camera = engine::Camera::Main(*services.scenes);
    ASSERT_NE(camera, nullptr);
    // The clouds' place is projected once, after the camera has settled, and the same pixel is
    // read in both shots. The leader must not move in between, or the two readings would show
    // different spots.
    const glm::vec2 probe(camera->WorldToScreenPoint(Find("Island_Clouds")->GetTransform().Position()));
    engine::UiEventSystem events(*services.scenes);

    screens_test::ShotFrame closed =
        screens_test::ScreenShot::Take("island_3_closed", *services.scenes, events, *services.content);
    // A shot without width has no pixel to probe, so the test stops before reading one.
    ASSERT_GT(closed.width, 0);
    EXPECT_TRUE(IsCloudWhite(closed.At(probe)))
        << screens_test::Describe(closed.At(probe)) << " at " << probe.x << ", " << probe.y;
    // The other enemies are left standing here, so the picture also shows that the gate's fall
    // alone opens the island.
    FellTheGate();
    screens_test::ShotFrame opened =
        screens_test::ScreenShot::Take("island_3_opened", *services.scenes, events, *services.content);
    EXPECT_FALSE(IsCloudWhite(opened.At(probe))) << screens_test::Describe(opened.At(probe));
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
