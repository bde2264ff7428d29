/*
 * Checks the tweens that move, scale, rotate and punch a scene object's transform, and how they
 * end with that object. The fixture builds a parent and a child in a scene, tests start tweens on
 * the child through one runner, and stepping the runner writes to the transform. A table covers
 * the end value of each kind; the other tests cover the rotation path, destroying the object
 * midway and killing by transform.
 */
#include "engine/tween/SceneTweens.h"

#include "TweenTestSupport.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace engine {
namespace {

using testing_support::Advance;

// A child at local (1, 0, 0) under a parent at (10, 0, 0), so world and
// local writes are told apart.
class SceneTweensTest : public testing::Test {
protected:
    void SetUp() override {
        parent = &scenes.CreateObject("Parent");
        child = &scenes.CreateObject("Panel");
        parent->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
        // Parenting comes before the child's local position is set, so (1, 0, 0) is relative to
        // the parent and the child's world x is 11.
        child->GetTransform().SetParent(&parent->GetTransform(), false);
        child->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    }

    Transform &T() { return child->GetTransform(); }
    // Clears the pointer as well, so T() must not be called after this.
    void DestroyChild() {
        scenes.DestroyImmediate(*child);
        child = nullptr;
    }

    // Order matters: resources takes files and registry, and scenes takes resources. The runner
    // comes after scenes and is therefore destroyed first, while the transforms its tweens point
    // at still exist.
    TypeRegistry registry;
    MemoryContentFiles files;
    Resources resources{files, registry};
    SceneManager scenes{resources};
    TweenRunner runner;
    SceneObject *parent = nullptr;
    SceneObject *child = nullptr;
};

struct KindRow {
    const char *name;
    // Plain function pointers, so the lambdas in the table cannot capture; all they need arrives
    // as arguments.
    Tween (*start)(TweenRunner &, Transform &);
    glm::vec3 (*read)(const Transform &);
    glm::vec3 expected;

    friend void PrintTo(const KindRow &row, std::ostream *out) { *out << row.name; }
};

const KindRow kKindRows[] = {
    {"MoveToWritesWorld",
     [](TweenRunner &r, Transform &t) {
         // World x 12 under a parent at x 10 is local x 2. LocalMoveTo gets the same target and
         // must end on local 12.
         return MoveTo(r, t, {12.0f, 3.0f, 0.0f}, 0.5f);
     },
     [](const Transform &t) { return t.LocalPosition(); },
     {2.0f, 3.0f, 0.0f}},
    {"LocalMoveToWritesLocal",
     [](TweenRunner &r, Transform &t) {
         return LocalMoveTo(r, t, {12.0f, 3.0f, 0.0f}, 0.5f);
     },
     [](const Transform &t) { return t.LocalPosition(); },
     {12.0f, 3.0f, 0.0f}},
    {"ScaleToIsUniform",
     [](TweenRunner &r, Transform &t) { return ScaleTo(r, t, 2.0f, 0.5f); },
     [](const Transform &t) { return t.LocalScale(); },
     {2.0f, 2.0f, 2.0f}},
    {"ScaleYToLeavesOtherAxes",
     [](TweenRunner &r, Transform &t) { return ScaleYTo(r, t, 0.0f, 0.5f); },
     [](const Transform &t) { return t.LocalScale(); },
     {1.0f, 0.0f, 1.0f}},
    {"RotateTo",
     [](TweenRunner &r, Transform &t) {
         return RotateTo(r, t, {0.0f, 0.0f, 45.0f}, 0.5f);
     },
     [](const Transform &t) { return t.EulerAngles(); },
     {0.0f, 0.0f, 45.0f}},
    {"LocalRotateTo",
     [](TweenRunner &r, Transform &t) {
         return LocalRotateTo(r, t, {0.0f, 90.0f, 0.0f}, 0.5f);
     },
     [](const Transform &t) { return t.LocalEulerAngles(); },
     {0.0f, 90.0f, 0.0f}},
    {"PunchScaleEndsOnStart",
     [](TweenRunner &r, Transform &t) { return PunchScale(r, t, glm::vec3(0.05f), 0.5f, 10, 1.0f); },
     [](const Transform &t) { return t.LocalScale(); },
     {1.0f, 1.0f, 1.0f}},
};

class SceneTweenKinds : public SceneTweensTest, public testing::WithParamInterface<KindRow> {};

TEST_P(SceneTweenKinds, ReachTheirEndOnTheRightSpace) {
    const KindRow &row = GetParam();
    Tween tween = row.start(runner, T());
    Advance(runner, 0.5f, 1.0f / 60.0f);
    // Thirty steps of 1/60 s can add up to slightly less than 0.5 s; this extra step carries the
    // tween past its end.
    Advance(runner, 0.1f);
    EXPECT_FALSE(tween.IsActive());
    const glm::vec3 got = row.read(T());
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(got[axis], row.expected[axis], 1e-4f) << "axis " << axis;
    }
}

INSTANTIATE_TEST_SUITE_P(SceneTweens, SceneTweenKinds, testing::ValuesIn(kKindRows),
                         [](const testing::TestParamInfo<KindRow> &info) { return std::string(info.param.name); });

TEST_F(SceneTweensTest, RotationTakesTheShortWayRound) {
    T().SetLocalEulerAngles({0.0f, 350.0f, 0.0f});
    LocalRotateTo(runner, T(), {0.0f, 10.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    runner.Update(0.5f, 0.5f);
    const float y = T().LocalEulerAngles().y;
    // The short way from 350 to 10 is 20 degrees, so halfway is 360, which may read back as about
    // 0 or just under 360. The long way would be at 180.
    EXPECT_TRUE(y < 0.01f || y > 359.99f) << "went through 180 instead: " << y;
}

TEST_F(SceneTweensTest, DestroyedObjectEndsItsTweensSilently) {
    int completes = 0;
    Tween move = MoveTo(runner, T(), {20.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completes; });
    Tween punch = PunchScale(runner, T(), glm::vec3(0.2f), 1.0f);
    // Lets both tweens start and write once, so the destroy hits them in mid-run.
    runner.Update(0.25f, 0.25f);
    DestroyChild(); // freed: a write now would be a use after free
    Advance(runner, 2.0f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(punch.IsActive());
    EXPECT_EQ(completes, 0);
}

TEST_F(SceneTweensTest, TieToEndsSetterTweensWithTheObject) {
    float alpha = 0.0f;
    int completes = 0;
    Tween fade = runner.Float(0.0f, 1.0f, 1.0f, [&](float a) { alpha = a; }).OnComplete([&] { ++completes; });
    // A setter tween knows nothing of the object it serves; without this tie it would run on to 1
    // and complete.
    TieTo(fade, *child);
    runner.Update(0.25f, 0.25f);
    // Already off its start: the default ease gives 1 - 0.75² = 0.4375 at a quarter of the way.
    const float before = alpha;
    DestroyChild();
    Advance(runner, 2.0f);
    EXPECT_EQ(alpha, before);
    EXPECT_EQ(completes, 0);
}

TEST_F(SceneTweensTest, KillTweensOfEndsOnlyThatTransformsTweens) {
    Tween mine = ScaleTo(runner, T(), 3.0f, 1.0f);
    Tween theirs = ScaleTo(runner, parent->GetTransform(), 3.0f, 1.0f);
    ASSERT_TRUE(mine.IsActive() && theirs.IsActive());
    runner.Update(0.25f, 0.25f);
    const glm::vec3 held = T().LocalScale();
    // The return value counts the tweens ended: one here, since the parent's tween has another
    // transform.
    EXPECT_EQ(KillTweensOf(runner, T()), 1);
    EXPECT_FALSE(mine.IsActive());
    Advance(runner, 1.0f);
    // Compared exactly, because a killed tween must neither finish nor write again.
    EXPECT_EQ(T().LocalScale(), held);
    EXPECT_EQ(parent->GetTransform().LocalScale(), glm::vec3(3.0f));
}

} // namespace
} // namespace engine
