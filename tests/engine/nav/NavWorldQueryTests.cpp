/*
 * Checks the queries a world answers from a baked mesh: snapping a point to it, finding paths, and
 * filtering by area mask. The fixture bakes a walled level before each test, and tests that change
 * the geometry have to rebake before queries see it. The rest covers bad input, a failed bake and
 * a surface that was never baked.
 */
#include "engine/nav/NavWorld.h"

#include "NavTestLevel.h"
#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

using navtest::BoxVolume;
using navtest::PlaneSource;
using navtest::WallLevel;

class NavQueryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The callback copies the geometry field at each bake, so edits stay invisible until
        // Rebake.
        surface = world.AddSurface(NavBuildSettings{}, [this] { return geometry; });
        ASSERT_TRUE(world.Bake(surface));
    }
    // A failed ASSERT returns only from this helper, and the calling test carries on.
    void Rebake() { ASSERT_TRUE(world.Bake(surface)); }

    // Declared before world so that it outlives the world whose callback reads it.
    NavGeometry geometry = WallLevel();
    NavWorld world{std::make_unique<ManualNavUpdateRunner>()};
    NavSurfaceId surface;
    NavPath path;
};

TEST_F(NavQueryFixture, SamplePositionSnapsWithinTheDistanceOnly) {
    // The ground ends at x = 15, eroded by the agent radius to about 14.5.
    NavHit near = world.SamplePosition({17.5f, 0, 0}, 10.0f, NavAreas::kAllAreas);
    ASSERT_TRUE(near.found);
    EXPECT_NEAR(near.position.x, 14.5f, 0.3f);
    EXPECT_NEAR(near.position.z, 0.0f, 0.3f);
    // The reported distance runs from the query point to the hit, here about 17.5 - 14.5 = 3.
    EXPECT_NEAR(near.distance, glm::distance(near.position, glm::vec3(17.5f, 0, 0)), 1e-4f);
    EXPECT_NEAR(near.position.y, 0.0f, 0.25f) << "the mesh lies within a cell height of the ground";

    // From 26.5 the edge is about 12 away, beyond the 10 allowed; from 17.5 it is about 3 away,
    // beyond 0.5.
    EXPECT_FALSE(world.SamplePosition({26.5f, 0, 0}, 10.0f, NavAreas::kAllAreas).found);
    EXPECT_FALSE(world.SamplePosition({17.5f, 0, 0}, 0.5f, NavAreas::kAllAreas).found);
    EXPECT_TRUE(world.SamplePosition({3, 0.2f, 3}, 0.5f, NavAreas::kAllAreas).found);
}

TEST_F(NavQueryFixture, NonFiniteInputFindsNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(world.SamplePosition({nan, 0, 0}, 10.0f, NavAreas::kAllAreas).found);
    // The point itself lies over the mesh, so it is the infinite search distance that is refused.
    EXPECT_FALSE(world.SamplePosition({0, 0, 3}, inf, NavAreas::kAllAreas).found);
    EXPECT_FALSE(world.CalculatePath({-5, 0, 0}, {inf, 0, 0}, NavAreas::kAllAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavQueryFixture, PathBendsAroundTheWall) {
    ASSERT_TRUE(world.CalculatePath({-5, 0, 0}, {5, 0, 0}, NavAreas::kAllAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    // Start, at least one bend and end.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -5.0f, 0.01f);
    EXPECT_NEAR(path.corners.back().x, 5.0f, 0.01f);
    bool passesWallEnd = false;
    for (const glm::vec3 &corner : path.corners) {
        passesWallEnd |= std::abs(corner.z) >= 6.0f && std::abs(corner.x) < 1.5f;
    }
    EXPECT_TRUE(passesWallEnd) << "the path must go round an end of the wall";
    // The shortest line from x = -5 to 5 by way of (0, 6) is twice the root of 25 + 36, about
    // 15.62. The path also keeps clear of the wall, so 0.1 of slack is enough.
    EXPECT_GT(path.Length(), 2.0f * std::sqrt(25.0f + 36.0f) - 0.1f);
}

TEST_F(NavQueryFixture, PathReusesItsStorageAndResetsOnFailure) {
    ASSERT_TRUE(world.CalculatePath({-5, 0, 0}, {5, 0, 0}, NavAreas::kAllAreas, path));
    const glm::vec3 *storage = path.corners.data();
    ASSERT_TRUE(world.CalculatePath({-5, 0, 2}, {5, 0, 2}, NavAreas::kAllAreas, path));
    // An unchanged data pointer shows that the corner buffer was reused, so repeated queries with
    // the same path object need not allocate.
    EXPECT_EQ(path.corners.data(), storage);
    // The target lies 25 units past the ground's edge at z = 15, too far to be snapped to the
    // mesh.
    EXPECT_FALSE(world.CalculatePath({-5, 0, 0}, {5, 0, 40}, NavAreas::kAllAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Invalid);
}

TEST_F(NavQueryFixture, PathToAnIslandIsPartialAndEndsOnTheMesh) {
    // The island spans x from 26 to 34, leaving a gap of 11 units after the ground.
    geometry.sources.push_back(PlaneSource({30, 0, 0}, 8.0f, 8.0f));
    Rebake();
    // A partial path still returns true, so a caller that must reach the target has to check the
    // status as well.
    ASSERT_TRUE(world.CalculatePath({-5, 0, 8}, {30, 0, 0}, NavAreas::kAllAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    EXPECT_LT(path.corners.back().x, 15.0f) << "a partial path ends on its last polygon";
}

TEST_F(NavQueryFixture, AreaMasksSelectPolygons) {
    const int formation = NavAreas::MaskOf(NavAreas::kWalkableFormation);
    const int walkable = NavAreas::MaskOf(NavAreas::kWalkable);
    EXPECT_FALSE(world.SamplePosition({-5, 0, 0}, 10.0f, formation).found);
    EXPECT_FALSE(world.CalculatePath({-5, 0, 0}, {-3, 0, 0}, formation, path));

    // The volume relabels the ground from x = -10 to -2 instead of cutting it.
    geometry.volumes.push_back(BoxVolume({-10, -1, -10}, {-2, 1, 10}, NavAreas::kWalkableFormation));
    Rebake();
    NavHit hit = world.SamplePosition({-5, 0, 0}, 0.5f, formation);
    EXPECT_TRUE(hit.found);
    // The nearest plain walkable ground starts at x = -2, three units away and outside the 0.5
    // search.
    EXPECT_FALSE(world.SamplePosition({-5, 0, 0}, 0.5f, walkable).found);
    EXPECT_TRUE(world.SamplePosition({5, 0, 0}, 0.5f, walkable).found);
    EXPECT_FALSE(world.SamplePosition({5, 0, 0}, 0.5f, formation).found);
    EXPECT_TRUE(world.SamplePosition({5, 0, 0}, 0.5f, NavAreas::kAllAreas).found);
}

TEST_F(NavQueryFixture, NotWalkableVolumeCutsAHoleAtTheNextBakeOnly) {
    EXPECT_TRUE(world.SamplePosition({8, 0, 8}, 0.3f, NavAreas::kAllAreas).found);
    geometry.volumes.push_back(BoxVolume({7, -1, 7}, {9, 1, 9}, NavAreas::kNotWalkable));
    EXPECT_TRUE(world.SamplePosition({8, 0, 8}, 0.3f, NavAreas::kAllAreas).found) << "applies at the next bake";
    Rebake();
    EXPECT_FALSE(world.SamplePosition({8, 0, 8}, 0.3f, NavAreas::kAllAreas).found);
    // Cut-outs keep an agent radius of clearance around them.
    EXPECT_FALSE(world.SamplePosition({9.2f, 0.2f, 8}, 0.25f, NavAreas::kAllAreas).found);
    // The volume ends at x = 9 and the clearance reaches about 9.5. The point at 9.2 is therefore
    // about 0.3 from the mesh, just out of its 0.25 reach, while 10.2 lies over it.
    EXPECT_TRUE(world.SamplePosition({10.2f, 0.2f, 8}, 0.25f, NavAreas::kAllAreas).found);
}

TEST_F(NavQueryFixture, FailedBakeKeepsThePreviousMeshAndLogs) {
    LogCapture capture;
    geometry = NavGeometry{};
    EXPECT_FALSE(world.Bake(surface));
    EXPECT_TRUE(capture.Contains("[NavWorld] bake of surface"));
    EXPECT_TRUE(world.HasData(surface));
    // Queries still answer from the mesh baked in SetUp, because a failed bake replaces nothing.
    EXPECT_TRUE(world.SamplePosition({3, 0, 3}, 0.5f, NavAreas::kAllAreas).found);
}

TEST(NavWorld, NoDataMeansNoResults) {
    NavWorld world{std::make_unique<ManualNavUpdateRunner>()};
    // Adding a surface only registers it; without a bake there is no data, and queries come back
    // empty even where the level has ground.
    NavSurfaceId surface = world.AddSurface(NavBuildSettings{}, [] { return WallLevel(); });
    EXPECT_FALSE(world.HasData(surface));
    NavPath path;
    EXPECT_FALSE(world.SamplePosition({0, 0, 8}, 10.0f, NavAreas::kAllAreas).found);
    EXPECT_FALSE(world.CalculatePath({-5, 0, 8}, {5, 0, 8}, NavAreas::kAllAreas, path));
}

} // namespace
} // namespace engine
