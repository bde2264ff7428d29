/*
 * Checks the mesh builder on its own, without a world or scene: settings and geometry go in, and
 * either mesh data or an error text comes out. One test bakes a usable level, one feeds inputs
 * that must be refused, and one inspects the triangle soup made before the mesh is built.
 */
#include "engine/nav/NavMeshBuilder.h"

#include "NavTestLevel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using navtest::BoxSource;
using navtest::PlaneSource;
using navtest::WallLevel;

TEST(NavMeshBuilder, BakesTheWallLevel) {
    NavBuildResult result = NavMeshBuilder::Build({NavBuildSettings{}, WallLevel()});
    ASSERT_NE(result.data, nullptr) << result.error;
    // The wall leaves a hole in the ground, and an area with a hole cannot be one convex polygon.
    EXPECT_GT(result.data->PolyCount(), 1);
}

TEST(NavMeshBuilder, RefusesInputThatCannotMakeAMesh) {
    struct Row {
        const char *name;
        NavBuildInput input;
    };
    NavBuildSettings zeroCell;
    zeroCell.cellSize = 0.0f;
    NavGeometry nanGeometry = WallLevel();
    // GLM matrices are indexed by column first, so this is the x translation.
    nanGeometry.sources[0].transform[3][0] = std::nanf("");
    NavGeometry wallsOnly;
    NavSource steep = PlaneSource({0, 0, 0}, 10.0f, 10.0f);
    // Tilted 80 degrees about x, the plane is valid geometry but leaves nothing to walk on, so the
    // refusal has to come from the slope limit and not from empty input.
    steep.transform = glm::rotate(glm::mat4(1.0f), glm::radians(80.0f), glm::vec3(1, 0, 0));
    wallsOnly.sources.push_back(steep);
    const Row rows[] = {
        {"no geometry", {NavBuildSettings{}, NavGeometry{}}},
        {"zero cell size", {zeroCell, WallLevel()}},
        {"non-finite transform", {NavBuildSettings{}, nanGeometry}},
        {"only a slope too steep to walk", {NavBuildSettings{}, wallsOnly}},
    };
    for (const Row &row : rows) {
        NavBuildResult result = NavMeshBuilder::Build(row.input);
        EXPECT_EQ(result.data, nullptr) << row.name;
        EXPECT_FALSE(result.error.empty()) << row.name;
    }
}

TEST(NavMeshBuilder, TrianglesFaceOutwardWhateverTheTransformMirrors) {
    // A box mirrored on x must still have its top face walkable (normal up).
    NavGeometry geometry;
    NavSource box = BoxSource({-1, 0, -1}, {1, 1, 1});
    // The scale applies in the box's local space and mirrors it, which makes the determinant
    // negative and flips the winding of the triangles.
    box.transform = glm::scale(box.transform, glm::vec3(-1, 1, 1));
    geometry.sources.push_back(box);
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    NavMeshBuilder::Triangulate(geometry, 45.0f, verts, tris, areas);
    // Six faces of two triangles with three indices each give 36.
    ASSERT_EQ(tris.size(), 36u);
    int walkable = 0;
    // There is one area entry per triangle, and 0 marks it as not walkable. With a 45 degree limit
    // the vertical sides drop out, and the underside faces down.
    for (unsigned char area : areas) {
        walkable += area != 0 ? 1 : 0;
    }
    EXPECT_EQ(walkable, 2) << "only the two top triangles are flat enough";
}

} // namespace
} // namespace engine
