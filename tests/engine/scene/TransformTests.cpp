#include "SceneTestTypes.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace scene_test;

namespace {

void ExpectNear(const glm::vec3 &actual, const glm::vec3 &expected, const char *what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class TransformFixture : public ::testing::Test {
protected:
    Transform &Make(const std::string &name) { return world.scenes->CreateObject(name).GetTransform(); }
    World world;
};

TEST_F(TransformFixture, WorldPlacementComposesParents) {
    Transform &parent = Make("Parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale(glm::vec3(2.0f));
    Transform &child = Make("Child");
    child.SetParent(&parent, false);
    child.SetLocalPosition({0, 0, 1});

    // Yaw 90 turns local forward (+Z) into world +X.
    ExpectNear(child.Position(), {12, 0, 0}, "position");
    ExpectNear(child.Forward(), {1, 0, 0}, "forward");
    ExpectNear(child.Right(), {0, 0, -1}, "right");
    ExpectNear(child.Up(), {0, 1, 0}, "up");
    ExpectNear(child.LossyScale(), glm::vec3(2.0f), "scale");

    child.SetPosition({10, 4, 0});
    ExpectNear(child.LocalPosition(), {0, 2, 0}, "local from world");
    glm::vec3 world = parent.TransformPoint({1, 2, 3});
    ExpectNear(parent.InverseTransformPoint(world), {1, 2, 3}, "point round trip");
    ExpectNear(parent.InverseTransformDirection(parent.TransformDirection({0, 0, 1})), {0, 0, 1}, "direction");
    ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0}, "vector carries scale");
}

TEST_F(TransformFixture, ReparentKeepsWorldOrLocalPlacement) {
    Transform &parent = Make("Parent");
    parent.SetLocalPosition({5, 0, 0});
    parent.SetLocalEulerAngles({0, 180, 0});
    Transform &kept = Make("KeepsWorld");
    kept.SetLocalPosition({1, 1, 1});
    Transform &moved = Make("KeepsLocal");
    moved.SetLocalPosition({1, 1, 1});

    kept.SetParent(&parent, true);
    moved.SetParent(&parent, false);
    ExpectNear(kept.Position(), {1, 1, 1}, "world kept");
    ExpectNear(moved.LocalPosition(), {1, 1, 1}, "local kept");
    ExpectNear(moved.Position(), {4, 1, -1}, "local under a turned parent");

    kept.SetParent(nullptr);
    ExpectNear(kept.Position(), {1, 1, 1}, "back to a root");
    EXPECT_EQ(kept.Parent(), nullptr);
}

TEST_F(TransformFixture, ChildrenKeepOrderAndSiblingIndex) {
    Transform &parent = Make("Parent");
    Transform &a = Make("A");
    Transform &b = Make("B");
    Transform &c = Make("C");
    for (Transform *t : {&a, &b, &c})
        t->SetParent(&parent, false);
    c.SetAsFirstSibling();
    EXPECT_EQ(&parent.GetChild(0), &c);
    EXPECT_EQ(a.SiblingIndex(), 1);
    a.SetAsLastSibling();
    EXPECT_EQ(&parent.GetChild(2), &a);
    EXPECT_EQ(parent.Find("B"), &b);
    EXPECT_TRUE(b.IsChildOf(parent));
    EXPECT_FALSE(parent.IsChildOf(b));
    EXPECT_EQ(&b.Root(), &parent);
}

TEST_F(TransformFixture, RefusesCycles) {
    Transform &parent = Make("Parent");
    Transform &child = Make("Child");
    child.SetParent(&parent);
    LogCapture log;
    parent.SetParent(&child);
    EXPECT_EQ(parent.Parent(), nullptr);
    parent.SetParent(&parent);
    EXPECT_EQ(parent.Parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST(TransformEuler, RoundTrips) {
    struct Row {
        glm::vec3 degrees;
    };
    for (Row row : {Row{{0, 0, 0}}, Row{{30, 0, 0}}, Row{{0, 270, 0}}, Row{{10, 20, 30}}, Row{{350, 45, 300}},
                    Row{{90, 30, 0}}}) {
        glm::quat q = Transform::EulerToQuat(row.degrees);
        glm::quat back = Transform::EulerToQuat(Transform::QuatToEuler(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f)
            << row.degrees.x << "," << row.degrees.y << "," << row.degrees.z;
    }
    glm::vec3 angles = Transform::QuatToEuler(Transform::EulerToQuat({10, 20, 30}));
    ExpectNear(angles, {10, 20, 30}, "angles read back");
    ExpectNear(Transform::QuatToEuler(Transform::EulerToQuat({0, -90, 0})), {0, 270, 0}, "wrapped into [0, 360)");
}

} // namespace
