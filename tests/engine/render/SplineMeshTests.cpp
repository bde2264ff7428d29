/*
 * Checks how a SplineMesh turns a polyline into a strip of boxes, one per segment. Rebuild works
 * out positions and scales, readable through Boxes(), and makes a named child object with a
 * MeshRenderer for each box. Keys vary the offset and size along the strip. The other tests make
 * sure that rebuilding and copying replace old segments instead of piling them up.
 */
#include "engine/render/SplineMesh.h"

#include "engine/files/MemoryContentFiles.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

using namespace engine;

namespace {

class SplineMeshTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterRenderTypes(registry); }
    void TearDown() override { scenes.reset(); }

    // An L-shaped strip of two segments, each 4 long: first along z, then along x. The points are
    // set after the component has been added, so a test must call Rebuild to lay them out.
    SplineMesh &Strip() {
        SceneObject &object = scenes->CreateObject("Border");
        auto &mesh = object.AddComponent<SplineMesh>();
        mesh.points = {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}};
        mesh.width = 0.5f;
        return mesh;
    }
    // Skips inactive children and those with another name, so only segments in use are counted.
    size_t Segments(const SplineMesh &mesh) const {
        size_t count = 0;
        for (size_t i = 0; i < mesh.GameObject().ChildCount(); ++i) {
            const SceneObject &child = mesh.GameObject().ChildAt(i);
            if (child.Name() == SplineMesh::kSegmentName && child.ActiveSelf())
                ++count;
        }
        return count;
    }

    TypeRegistry registry;
    MemoryContentFiles files;
    Resources resources{files, registry};
    std::unique_ptr<SceneManager> scenes = std::make_unique<SceneManager>(resources);
};

TEST_F(SplineMeshTest, OneBoxPerSegmentAlongThePolyline) {
    SplineMesh &mesh = Strip();
    mesh.Rebuild();
    ASSERT_EQ(mesh.Boxes().size(), 2u);
    // The first segment runs from z 0 to z 4, so its box is centred at 2 and is 4 long.
    EXPECT_NEAR(mesh.Boxes()[0].position.z, 2.0f, 1e-5f);
    EXPECT_NEAR(mesh.Boxes()[0].scale.z, 4.0f, 1e-5f) << "a box spans its segment";
    EXPECT_NEAR(mesh.Boxes()[0].scale.x, 0.5f, 1e-5f) << "without a size key the width is the mesh's";
    EXPECT_NEAR(mesh.Boxes()[1].position.x, 2.0f, 1e-5f);
    EXPECT_EQ(Segments(mesh), 2u);
    MeshRenderer *renderer = mesh.GameObject().ChildAt(0).GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->primitive, PrimitiveType::Box);
}

// The keys run from the first point (start) to the last (end); each box
// takes the value at its middle.
TEST_F(SplineMeshTest, FirstKeysShapeTheStripFromStartToEnd) {
    SplineMesh &mesh = Strip();
    // Only the first key of a list counts; the 9s would push the box far away if they were used.
    // Offset runs from 0 to 2, giving 0.5 at a quarter. Size runs from 1 to 3, giving 1.5 and 2.5,
    // so the boxes are 0.75 and 1.25 wide.
    mesh.offsetKeys = {{0.0f, 2.0f}, {9.0f, 9.0f}};
    mesh.sizeKeys = {{1.0f, 3.0f}};
    mesh.Rebuild();
    ASSERT_EQ(mesh.Boxes().size(), 2u);
    // Middles at a quarter and three quarters of the length.
    const glm::vec3 firstCentre{0, 0, 2};
    // Measures only the distance from the segment's middle, so the side the offset goes to is left
    // open.
    EXPECT_NEAR(glm::length(mesh.Boxes()[0].position - firstCentre), 0.5f, 1e-4f) << "offset 0.5 at a quarter";
    EXPECT_NEAR(mesh.Boxes()[0].scale.x, 0.5f * 1.5f, 1e-5f);
    EXPECT_NEAR(mesh.Boxes()[1].scale.x, 0.5f * 2.5f, 1e-5f);
}

TEST_F(SplineMeshTest, RebuildReplacesTheSegmentsInsteadOfAddingMore) {
    SplineMesh &mesh = Strip();
    const int made = mesh.RebuildCount(); // a strip in a live scene lays itself out when created
    mesh.Rebuild();
    // A fourth point makes three segments. Had the earlier ones stayed in use, more than 3 would
    // be counted.
    mesh.points.push_back({4, 0, 0});
    mesh.Rebuild();
    scenes->EndOfFrame();
    EXPECT_EQ(Segments(mesh), 3u);
    EXPECT_EQ(mesh.RebuildCount(), made + 2);
}

TEST_F(SplineMeshTest, ContentReadsPointsAndKeysAndACopyBuildsItsOwnStrip) {
    files.Add("Prefabs/Border.json", R"({"root": {"name": "Border", "components": [{"type": "SplineMesh", "fields": {
        "points": [[0, 0, 0], [0, 0, 2]], "offsetKeys": [{"start": 1, "end": 1}], "sizeKeys": [{"start": 2, "end": 2}],
        "width": 1, "height": 0.5, "color": "#ff0000ff"}}]}})");
    const Template *original = resources.Load<Template>("Prefabs/Border");
    ASSERT_NE(original, nullptr);
    EXPECT_TRUE(resources.Report().IsEmpty()) << resources.Report().ToString();
    SceneObject *first = scenes->Instantiate(*original);
    ASSERT_NE(first, nullptr);
    // Copies the live first object, not the template, so the source already has a built segment
    // among its children.
    SceneObject *second = scenes->Instantiate(*first);
    ASSERT_NE(second, nullptr);
    scenes->EndOfFrame();
    const auto *mesh = second->GetComponent<SplineMesh>();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->Boxes().size(), 1u);
    // Width 1 times a constant size of 2.
    EXPECT_NEAR(mesh->Boxes()[0].scale.x, 2.0f, 1e-5f);
    EXPECT_EQ(Segments(*mesh), 1u) << "the copied segments are replaced, not kept beside new ones";
}

} // namespace
