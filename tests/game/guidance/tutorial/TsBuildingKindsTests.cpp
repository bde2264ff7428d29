// The building step kinds over real building views, zones and markers.

#include "game/guidance/tutorial/TsBuildingSteps.h"

#include "TutorialDoubles.h"
#include "game/guidance/missions/MissionsFixture.h"

#include "engine/kernel/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace missions_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tests pair a step with level 0 or built buildings, then report buildings, level-ups or a
// destruction and look at the step and the live markers.
class TsBuildingKindsTest : public MissionsFixture {
protected:
    template <class T> T &Kind(const std::string &name) { return kit.Kind<T>(name); }
    void Run(game::TutorialStep &step) {
        step.Activate();
        Frame();
    }

    // It makes the steps, but they are constructed with the missions fixture's own markers. Marker
    // checks therefore go through LiveMarkers, not through the kit.
    tutorial_test::StepKit kit{*scenes, tweens, journal};
};

TEST_F(TsBuildingKindsTest, BuildingABuiltBuildingCompletesAtOnceWithoutAMarker) {
    game::BuildingView &mill = Building("Mill", 1, Zone::Build);
    auto &step = Kind<game::TsBuildBuilding>("Build");
    step.buildingView = &mill;
    step.Construct(buildingsService, *markers);
    Run(step);
    EXPECT_TRUE(step.IsComplete());
    EXPECT_THAT(LiveMarkers(), IsEmpty());
}

TEST_F(TsBuildingKindsTest, BuildMarksAHiddenZoneOnceShownAndCompletesOnItsOwnBuildingKeepingTheRoot) {
    game::BuildingView &mill = Building("Mill", 0, Zone::Build, false);
    // A second building in the same state, there so that a report about the wrong building can be
    // tried.
    game::BuildingView &farm = Building("Farm", 0, Zone::Build, true, -10.0f);
    auto &step = Kind<game::TsBuildBuilding>("Build");
    step.buildingView = &mill;
    step.Construct(buildingsService, *markers);
    Run(step);
    EXPECT_THAT(LiveMarkers(), IsEmpty());
    BuildZone(mill)->GameObject().SetActive(true);
    BuildZone(mill)->Show(true);
    // Showing the zone twice must not mark it twice: ElementsAre below accepts exactly one marker.
    BuildZone(mill)->Show(true);
    EXPECT_THAT(LiveMarkers(), ElementsAre("tutorial under TargetIndicatorRootFor_Mill"));
    buildingsService.built.OnNext(&farm);
    EXPECT_FALSE(step.IsComplete());
    buildingsService.built.OnNext(&mill);
    EXPECT_TRUE(step.IsComplete());
    Frame();
    EXPECT_THAT(LiveMarkers(), IsEmpty());
    // The marker is gone by now, but the root object it hung under must still be a child of the
    // zone. The loop looks for it by name among all the children.
    bool isRootKept = false;
    const engine::Transform &zone = BuildZone(mill)->GetTransform();
    for (int i = 0; i < zone.ChildCount(); ++i)
        isRootKept |= zone.GetChild(i).GameObject().Name() == "TargetIndicatorRootFor_Mill";
    EXPECT_TRUE(isRootKept);
}

TEST_F(TsBuildingKindsTest, BuildWithoutABuildZoneLogsAndStaysActive) {
    engine::LogCapture log;
    // No zone is asked for here, so the step finds none to mark. It logs and stays active without
    // listening.
    game::BuildingView &mill = Building("Mill", 0);
    auto &step = Kind<game::TsBuildBuilding>("Build");
    step.buildingView = &mill;
    step.Construct(buildingsService, *markers);
    Run(step);
    EXPECT_TRUE(log.Contains("TsBuildBuilding !buildingZoneData"));
    EXPECT_TRUE(step.IsActive());
    // This report completes a step that was set up. Here it is ignored, so the step cannot finish
    // by building the mill.
    buildingsService.built.OnNext(&mill);
    EXPECT_FALSE(step.IsComplete());
}

TEST_F(TsBuildingKindsTest, BuildLevelCompletesOnTheLevelUpThatReachesIt) {
    game::BuildingView &mill = Building("Mill", 1);
    auto &step = Kind<game::TsBuildLevel>("Level");
    step.buildingView = &mill;
    // The mill starts at level 1. Level 2 is short of 3, and level 3 meets it exactly, so reaching
    // the level is enough.
    step.requiredLevel = 3;
    step.Construct(*markers);
    Run(step);
    EXPECT_THAT(LiveMarkers(), ElementsAre("tutorial under Mill"));
    mill.LevelUp(2);
    EXPECT_FALSE(step.IsComplete());
    mill.LevelUp(3);
    EXPECT_TRUE(step.IsComplete());
}

TEST_F(TsBuildingKindsTest, BuildLevelWithoutMarkerTargetLogsAtInjection) {
    engine::LogCapture log;
    auto &step = Kind<game::TsBuildLevel>("Level");
    // No building is set at all. Construct logs the missing marker target, and the later
    // activation completes at once because there is no level to wait for.
    step.Construct(*markers);
    EXPECT_TRUE(log.Contains("tutorial step Level error : not set targetForIndicator : skip show"));
    Run(step);
    EXPECT_TRUE(step.IsComplete()) << "without a building the condition holds";
}

TEST_F(TsBuildingKindsTest, DestroyBuildingCompletesOnItsDestroyStream) {
    game::BuildingView &camp = Building("Camp", 1);
    auto &step = Kind<game::TsDestroyBuilding>("Destroy");
    step.buildingViewDestroy = &camp;
    step.Construct(*markers);
    Run(step);
    EXPECT_THAT(LiveMarkers(), ElementsAre("tutorial under Camp"));
    EXPECT_FALSE(step.IsComplete());
    // The qualified name picks the GameObject of engine::Component, which is the scene object to
    // destroy. Completion is looked for a frame later.
    scenes->Destroy(camp.engine::Component::GameObject());
    Frame();
    EXPECT_TRUE(step.IsComplete());
}

} // namespace
} // namespace missions_test
