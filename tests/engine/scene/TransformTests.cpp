/*
 * Checks transform placement, hierarchy edits and Euler conversion. The simpler tests compare
 * against positions worked out by hand. The fixture with a chain of parents instead recomputes
 * each world placement from local values and compares that with what the transform reports, after
 * every one of a series of changes. The Euler tests need no scene and call the static conversions
 * directly.
 */
#include "SceneTestTypes.h"

#include "engine/kernel/Log.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

using namespace engine;
using namespace scene_test;

namespace {

// Compares each axis within 1e-4, since rotations built from sines and cosines don't land on exact
// values. The label tells which check failed, as the reported line is the one in this helper.
void ExpectNear(const glm::vec3 &actual, const glm::vec3 &expected, const char *what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class TransformFixture : public ::testing::Test {
protected:
    // The new object starts as a root. The scene manager owns it, so the reference is good only
    // while the object lives in this world.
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
    // Scale applies first, then rotation, then translation: (0,0,1) becomes (0,0,2), yaw turns it
    // to (2,0,0), and the parent's position makes it (12,0,0).
    child.SetLocalPosition({0, 0, 1});

    // Yaw 90 turns local forward (+Z) into world +X.
    ExpectNear(child.Position(), {12, 0, 0}, "position");
    ExpectNear(child.Forward(), {1, 0, 0}, "forward");
    ExpectNear(child.Right(), {0, 0, -1}, "right");
    ExpectNear(child.Up(), {0, 1, 0}, "up");
    ExpectNear(child.LossyScale(), glm::vec3(2.0f), "scale");

    // Going back to local undoes the parent in reverse: (10,4,0) less (10,0,0) is (0,4,0), yaw
    // leaves y alone, and dividing by the scale of 2 gives (0,2,0).
    child.SetPosition({10, 4, 0});
    ExpectNear(child.LocalPosition(), {0, 2, 0}, "local from world");
    glm::vec3 world = parent.TransformPoint({1, 2, 3});
    ExpectNear(parent.InverseTransformPoint(world), {1, 2, 3}, "point round trip");
    ExpectNear(parent.InverseTransformDirection(parent.TransformDirection({0, 0, 1})), {0, 0, 1}, "direction");
    // The parent's yaw turns +Z to +X and its scale doubles the length. The parent's position
    // plays no part, or x would be 12.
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
    // Yaw 180 flips x and z, so (1,1,1) becomes (-1,1,-1), and adding the parent's (5,0,0) gives
    // (4,1,-1).
    ExpectNear(moved.Position(), {4, 1, -1}, "local under a turned parent");

    // Called without the second argument, which keeps the world placement. Under the parent the
    // local position was (4,1,-1), so keeping local values would put the object there instead of
    // at (1,1,1).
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
    // The order goes from A, B, C to C, A, B here, and to C, B, A once A is made last.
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
    // Created after the valid SetParent and before the two refused ones, so the count of 2 covers
    // one error for the child as parent and one for the object as its own parent.
    LogCapture log;
    parent.SetParent(&child);
    EXPECT_EQ(parent.Parent(), nullptr);
    parent.SetParent(&parent);
    EXPECT_EQ(parent.Parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

// World placement read from the local chain alone, as if nothing were kept between reads.
glm::mat4 ChainMatrix(const Transform &transform) {
    // Matrix products act from right to left on a point, so this scales, then rotates, then
    // translates. Swapping the factors would let the scale stretch the translation as well.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), transform.LocalPosition()) *
                      glm::mat4_cast(transform.LocalRotation()) * glm::scale(glm::mat4(1.0f), transform.LocalScale());
    // The parent's matrix goes on the left because it acts after the local one. The recursion ends
    // at a root, whose local matrix is already its world matrix.
    return transform.Parent() == nullptr ? local : ChainMatrix(*transform.Parent()) * local;
}

// Composes rotations as quaternions rather than taking them out of ChainMatrix, where scale is
// mixed in and uneven scale under a rotation adds shear. Normalizing at each level keeps rounding
// from building up down the chain.
glm::quat ChainRotation(const Transform &transform) {
    return transform.Parent() == nullptr
               ? transform.LocalRotation()
               : glm::normalize(ChainRotation(*transform.Parent()) * transform.LocalRotation());
}

void ExpectMatrixNear(const glm::mat4 &actual, const glm::mat4 &expected, const std::string &what) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row)
            EXPECT_NEAR(actual[column][row], expected[column][row], 1e-4f)
                << what << " [" << column << "][" << row << "]";
    }
}

// A chain root > middle > leaf, plus a second root to move things under. Every
// world read goes through once before each change, so a kept placement that a
// change fails to drop shows up as a stale read afterwards.
class TransformWorldKeepFixture : public TransformFixture {
protected:
    // Local values are set after parenting with false, so the numbers here are the ones that stay
    // in the transforms. The other root begins with no children.
    void SetUp() override {
        root.SetLocalPosition({3, 0, 0});
        root.SetLocalEulerAngles({0, 90, 0});
        root.SetLocalScale(glm::vec3(2.0f));
        middle.SetParent(&root, false);
        middle.SetLocalPosition({0, 1, 2});
        middle.SetLocalEulerAngles({30, 0, 0});
        leaf.SetParent(&middle, false);
        leaf.SetLocalPosition({1, 0, 0});
        other.SetLocalPosition({-4, 2, 1});
        other.SetLocalEulerAngles({0, 0, 45});
    }
    void ReadAll() {
        for (Transform *t : {&root, &middle, &leaf, &other}) {
            (void)t->Position();
            (void)t->Rotation();
            (void)t->WorldToLocalMatrix();
        }
    }
    void ExpectFresh(const std::string &step) {
        const std::pair<const char *, Transform *> all[] = {
            {"root", &root}, {"middle", &middle}, {"leaf", &leaf}, {"other", &other}};
        for (const auto &[name, t] : all) {
            const std::string what = step + ", " + name;
            // Recomputed on each call from local values only, so a stale world matrix in the
            // transform can't leak into the expected result.
            const glm::mat4 expected = ChainMatrix(*t);
            ExpectMatrixNear(t->LocalToWorldMatrix(), expected, what + " local to world");
            ExpectMatrixNear(t->WorldToLocalMatrix(), glm::inverse(expected), what + " world to local");
            ExpectNear(t->Position(), glm::vec3(expected[3]), (what + " position").c_str());
            ExpectNear(t->TransformPoint({1, 2, 3}), glm::vec3(expected * glm::vec4(1, 2, 3, 1)),
                       (what + " point").c_str());
            // A quaternion and its negative describe the same rotation, so the absolute dot
            // product is compared with 1 rather than the four components one by one.
            EXPECT_NEAR(std::abs(glm::dot(t->Rotation(), ChainRotation(*t))), 1.0f, 1e-5f) << what << " rotation";
        }
    }

    // These initializers call Make, which needs the world in the base fixture. That works because
    // base members are constructed first, and SetUp runs only after these four exist.
    Transform &root = Make("Root");
    Transform &middle = Make("Middle");
    Transform &leaf = Make("Leaf");
    Transform &other = Make("Other");
};

TEST_F(TransformWorldKeepFixture, EveryChangeReachesTheWorldPlacementBelowIt) {
    struct Step {
        const char *name;
        std::function<void()> change;
    };
    // The steps build on each other and must stay in this order. Moving the old root, for example,
    // tests that middle no longer follows it only because an earlier step put middle under the
    // other root.
    const Step steps[] = {
        {"root local position",
         [this] {
             root.SetLocalPosition({1, 5, -2});
         }},
        {"root local rotation",
         [this] {
             root.SetLocalRotation(Transform::EulerToQuat({10, 20, 0}));
         }},
        {"root local euler angles",
         [this] {
             root.SetLocalEulerAngles({0, 200, 15});
         }},
        {"root local scale",
         [this] {
             // Uneven scale stays on the root for the later steps, so placements under it are also
             // checked with shear in the matrices.
             root.SetLocalScale({1, 3, 0.5f});
         }},
        {"root world position",
         [this] {
             root.SetPosition({-7, 0, 4});
         }},
        {"middle world position",
         [this] {
             middle.SetPosition({2, 2, 2});
         }},
        {"middle world rotation",
         [this] {
             middle.SetRotation(Transform::EulerToQuat({0, 45, 0}));
         }},
        {"middle world euler angles",
         [this] {
             middle.SetEulerAngles({5, 0, 60});
         }},
        {"middle under the other root, world kept", [this] { middle.SetParent(&other, true); }},
        {"the middle's new parent moves",
         [this] {
             other.SetLocalPosition({9, 9, 9});
         }},
        {"the old root moves, no longer above",
         [this] {
             root.SetLocalPosition({0, -3, 0});
         }},
        {"middle back under the root, local kept", [this] { middle.SetParent(&root, false); }},
        {"leaf made a root", [this] { leaf.SetParent(nullptr, true); }},
        {"the former parent moves",
         [this] {
             middle.SetLocalPosition({4, 4, 4});
         }},
        {"leaf back under the middle", [this] { leaf.SetParent(&middle, true); }},
        {"leaf local position",
         [this] {
             leaf.SetLocalPosition({0, 0, 3});
         }},
    };
    ExpectFresh("start");
    for (const Step &step : steps) {
        ReadAll();
        step.change();
        // Checks agreement with the local chain, not that a reparent kept the world placement.
        // ReparentKeepsWorldOrLocalPlacement covers that.
        ExpectFresh(step.name);
    }
}

TEST_F(TransformWorldKeepFixture, ACopyPlacedUnderAParentFollowsIt) {
    // Reads the originals before copying, so placements kept from their old position under the
    // root would show up in the copy if they were carried over.
    ReadAll();
    SceneObject *copy = world.scenes->Instantiate(middle.GameObject(), &other);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetTransform().ChildCount(), 1);
    Transform &copiedLeaf = copy->GetTransform().GetChild(0);
    ExpectMatrixNear(copiedLeaf.LocalToWorldMatrix(), ChainMatrix(copiedLeaf), "copy placed");
    // Turns only the new parent, two levels above the copied leaf, so the change has to travel
    // through the copy of middle to reach it.
    other.SetLocalEulerAngles({0, 90, 0});
    ExpectMatrixNear(copiedLeaf.LocalToWorldMatrix(), ChainMatrix(copiedLeaf), "after its parent turned");
}

// The loop compares rotations rather than angles, since different angle triples can describe one
// rotation. At a pitch of 90 degrees yaw and roll turn about the same axis, so the angles read
// back may differ from those put in while the rotation still matches.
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
    // Away from that pitch, with angles inside the returned range, the same three numbers are
    // expected back.
    glm::vec3 angles = Transform::QuatToEuler(Transform::EulerToQuat({10, 20, 30}));
    ExpectNear(angles, {10, 20, 30}, "angles read back");
    // A yaw of -90 comes back as -90 + 360 = 270.
    ExpectNear(Transform::QuatToEuler(Transform::EulerToQuat({0, -90, 0})), {0, 270, 0}, "wrapped into [0, 360)");
}

} // namespace
