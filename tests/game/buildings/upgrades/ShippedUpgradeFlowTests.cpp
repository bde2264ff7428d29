// The shipped main level's presentations under the real scopes: every build
// zone that flies the camera out has a target, with an unlock clip on its
// animator when it has one; no zone names an unlock action that has no
// presentation; an expanding castle has its camera target, wall points and
// wall effect.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/LevelView.h"
#include "game/buildings/upgrades/BuildingActionController.h"
#include "game/buildings/upgrades/IUpgradeBuildingController.h"
#include "game/buildings/zones/IInputProvider.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/buildings/zones/OcUpgradeTrigger.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/anim/Animator.h"
#include "engine/di/SceneContext.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/signals/SignalBus.h"

namespace shipped_test {
namespace {

// The helpers look things up in the running scene by object name or by component type, so the
// names used in the tests must match the shipped content.
class ShippedUpgradeFlow : public ShippedLevel {
protected:
    // Frames until the main level's buildings are in the scene.
    void LoadLevel() {
        LoadGame();
        // A fatal assertion here ends only this helper, and the calling test goes on. That is why
        // the tests check again that they found zones or an expanding castle.
        ASSERT_TRUE(
            RunUntil([&] { return !services.scenes->FindObjectsOfType<game::BuildingView>(true).empty(); }, 240));
        RunFrames(30);
    }
    // Descendants of `root` (root included) named `name`, active or not.
    static int CountNamed(const engine::Transform &root, const std::string &name) {
        // The root counts itself, and each child call then does the same for its own subtree, so
        // every object is counted exactly once at any depth.
        int count = root.GameObject().Name() == name ? 1 : 0;
        for (int i = 0; i < root.ChildCount(); ++i)
            count += CountNamed(root.GetChild(i), name);
        return count;
    }
    // The level's scope is recognised by its being able to supply the upgrade controller. The
    // result is null until such a scope exists, so callers poll it.
    engine::Scope *LevelScope() { return LevelScopeWith<game::IUpgradeBuildingController>(); }
    game::BuildingView *Building(const std::string &name) {
        // The first view with a matching name wins, and an unknown name gives null, which the
        // caller has to check before using the view.
        for (game::BuildingView *view : services.scenes->FindObjectsOfType<game::BuildingView>(true)) {
            if (NameOf(*view) == name)
                return view;
        }
        return nullptr;
    }
    // Used in failure messages, where a component without an object must still print something
    // instead of breaking the report.
    static std::string NameOf(const engine::Component &component) {
        return component.HasGameObject() ? component.GameObject().Name() : std::string("(detached)");
    }
};

TEST_F(ShippedUpgradeFlow, BuildZonesThatFlyTheCameraHaveATargetAndNoneShowsTheUnlockMap) {
    LoadLevel();
    const auto zones = services.scenes->FindObjectsOfType<game::OcBuildTrigger>(true);
    ASSERT_FALSE(zones.empty());
    int cameraActions = 0;
    for (const game::OcBuildTrigger *zone : zones) {
        // Checked before the filter below, so it covers every zone and not just those that move
        // the camera.
        EXPECT_EQ(zone->UnlockAction(), game::EBuildingUnlockAction::None) << NameOf(*zone);
        if (zone->BuildAction() != game::EBuildingBuildAction::CameraTargetOutIn)
            continue;
        ++cameraActions;
        EXPECT_NE(zone->BuildActionCameraTarget(), nullptr) << NameOf(*zone) << " has no camera target";
        // An animator is optional. When there is one, a duration above zero is taken as proof that
        // the clip is there.
        if (const engine::Animator *animator = zone->AnimatorBuildActionCamera()) {
            EXPECT_GT(game::AnimationHelperStatic::GetAnimationDuration(
                          animator, game::BuildingActionController::kUnlockClipName),
                      0.0f)
                << NameOf(*zone) << "'s animator has no unlock clip";
        }
    }
    // Without this count the test would also pass if no zone used the camera action, since the
    // checks inside the loop would not run.
    EXPECT_GE(cameraActions, 1) << "one building is shown rising at its camera target";
    ExpectNoError();
}

TEST_F(ShippedUpgradeFlow, ExpandingCastleHasItsCameraTargetWallPointsAndWallEffect) {
    LoadLevel();
    int expanding = 0;
    for (game::OcUpgradeTrigger *trigger : services.scenes->FindObjectsOfType<game::OcUpgradeTrigger>(true)) {
        if (trigger->UpgradeAction() != game::EBuildingUpgradeAction::CastleExpand)
            continue;
        ++expanding;
        EXPECT_NE(trigger->VfxCameraTarget(), nullptr) << NameOf(*trigger);
        EXPECT_NE(trigger->VfxUpgradeSpawnInWall(), nullptr) << NameOf(*trigger);
        // The view and its look are fatal checks because the next lines dereference them, while a
        // missing target or effect is only recorded.
        auto *view = trigger->GetComponent<game::BuildingView>();
        ASSERT_NE(view, nullptr) << NameOf(*trigger);
        game::LevelView *look = view->LevelView();
        ASSERT_NE(look, nullptr) << NameOf(*trigger);
        // The name comes from the trigger itself, so renaming the points in the scene without
        // changing the trigger brings this count down to zero.
        const int points = CountNamed(look->GetTransform(), trigger->FxSpawnPointName());
        EXPECT_GE(points, 3) << NameOf(*trigger) << " has too few wall points";
    }
    EXPECT_GE(expanding, 1) << "the castle expands";
    ExpectNoError();
}

TEST_F(ShippedUpgradeFlow, CastleExpansionAndTheFarmsRisePlayThroughAndFreeTheLeader) {
    LoadGame();
    engine::Scope *scope = nullptr;
    // Only the scope is awaited here, not the loaded buildings, so that the subscription below is
    // in place early enough to catch the level start signal.
    ASSERT_TRUE(RunUntil([&] { return (scope = LevelScope()) != nullptr; }));
    auto *bus = scope->TryResolve<engine::SignalBus>();
    ASSERT_NE(bus, nullptr);
    bool hasStarted = false;
    // Declared after the flag that the callback captures by reference, so the subscription holder
    // is destroyed before the flag.
    engine::CompositeDisposable taps;
    bus->GetStream<game::SignalLevelStart>().Subscribe([&] { hasStarted = true; }).AddTo(taps);
    ASSERT_TRUE(RunUntil([&] { return hasStarted; }, 6000));
    RunFrames(120); // the camera intro
    auto *input = scope->TryResolve<game::IInputProvider>();
    game::BuildingView *castle = Building("Building_Castle");
    game::BuildingView *farm = Building("Building_Farm");
    ASSERT_TRUE(input != nullptr && castle != nullptr && farm != nullptr);
    // Read before the request, so the later check is for one level more, whatever level the
    // shipped castle starts at.
    const int32_t level = castle->Level();

    bus->Fire(game::SignalStartBuildingUpgrade{castle->Entity()});
    // The leader is not held at the moment of the request but once the camera flight begins, so
    // some frames have to pass before the block can be seen.
    RunFrames(30);
    EXPECT_TRUE(input->IsMoveBlocked()) << "the expansion holds the leader";
    RunFrames(60 * 8);
    EXPECT_EQ(castle->Level(), level + 1);
    EXPECT_FALSE(input->IsMoveBlocked());

    // Sent only after the castle has let the leader go, so the last check for free movement speaks
    // for the farm's own presentation.
    bus->Fire(game::SignalBuildingBuildPrepare{farm});
    RunFrames(60 * 10);
    EXPECT_EQ(farm->Level(), 1) << "risen at its camera target";
    EXPECT_FALSE(input->IsMoveBlocked());
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
