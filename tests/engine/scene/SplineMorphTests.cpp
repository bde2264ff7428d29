/*
 * Checks how a morphing spline blends between two shapes over time. The fixture puts the component
 * on an object in a test world, and the tests advance it in quarter-second frames. Since the
 * shapes differ only in height, the y of the first point shows how far the blend has gone.
 */
#include "SceneTestTypes.h"

#include "engine/scene/SplineMorph.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace scene_test;

namespace {

// Two shapes of two points: a flat line and the same line raised by 2.
class SplineMorphFixture : public ::testing::Test {
protected:
    SplineMorphFixture() {
        object = &world.scenes->CreateObject("Border");
        morph = &object->AddComponent<SplineMorph>();
        morph->shapes = {{{{0, 0, 0}, {4, 0, 0}}}, {{{0, 2, 0}, {4, 2, 0}}}};
        morph->cycleDuration = 2.0f;
        // Computes the points right away, so they can be read before the first frame has run.
        morph->UpdateSpline();
    }
    float Height() const { return morph->Points().at(0).y; }
    // Frames of 0.25 s, exact in binary.
    void Seconds(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest count instead of cutting down: 1.0 s
        // gives 4.5, so 4 frames.
        for (int i = 0; i < static_cast<int>(seconds / 0.25f + 0.5f); ++i)
            world.Frame(0.25f);
    }

    World world;
    SceneObject *object = nullptr;
    SplineMorph *morph = nullptr;
};

TEST_F(SplineMorphFixture, RestsOnTheFirstShapeUntilCycling) {
    Seconds(1.0f);
    ASSERT_EQ(morph->Points().size(), 2u);
    EXPECT_EQ(morph->Points()[1], glm::vec3(4, 0, 0));
    EXPECT_FALSE(morph->IsCycling());
}

TEST_F(SplineMorphFixture, OneCycleRunsThroughEveryShapeAndBackInItsDuration) {
    morph->SetCycling(true);
    // The 2 s cycle has two legs of 1 s, up to height 2 and back, so each 0.25 s frame moves the
    // line by 0.5. The ninth value shows the cycle starting over.
    const float expected[] = {0.5f, 1.0f, 1.5f, 2.0f, 1.5f, 1.0f, 0.5f, 0.0f, 0.5f};
    for (float height : expected) {
        Seconds(0.25f);
        EXPECT_NEAR(Height(), height * 1.0f, 1e-4f) << "at phase " << morph->Phase();
    }
    EXPECT_NEAR(morph->Points()[1].x, 4.0f, 1e-4f) << "the blend keeps the points' order";
}

TEST_F(SplineMorphFixture, CyclingStartsFromTheFirstShapeAndStopsWhereItIs) {
    morph->SetCycling(true);
    Seconds(0.5f);
    morph->SetCycling(false);
    EXPECT_NEAR(Height(), 0.0f, 1e-4f) << "off cycling it rests on the first shape";
    morph->SetCycling(true);
    EXPECT_EQ(morph->Phase(), 0.0f);
}

TEST_F(SplineMorphFixture, SwitchingTheObjectOnShowsShapesChangedWhileOff) {
    object->SetActive(false);
    morph->shapes[0].points = {{1, 5, 1}, {2, 5, 2}};
    EXPECT_NEAR(Height(), 0.0f, 1e-4f) << "no update while off";
    // No frame runs between this call and the check, so enabling alone has to recompute the
    // points.
    object->SetActive(true);
    EXPECT_NEAR(Height(), 5.0f, 1e-4f);
}

TEST_F(SplineMorphFixture, DegenerateSetupsKeepFinitePoints) {
    morph->cycleDuration = 0.0f;
    morph->SetCycling(true);
    Seconds(1.0f);
    EXPECT_TRUE(std::isfinite(Height()));
    EXPECT_EQ(morph->Phase(), 0.0f) << "without a duration the cycle does not advance";

    morph->shapes[1].points.resize(1); // a shorter shape holds the first one's points past its end
    morph->cycleDuration = 2.0f;
    // The phase was still 0, so 1 s of the 2 s cycle lands fully on the second shape: its one
    // point gives height 2, while the second point stays at the first shape's 0.
    Seconds(1.0f);
    EXPECT_NEAR(morph->Points()[1].y, 0.0f, 1e-4f);
    EXPECT_NEAR(Height(), 2.0f, 1e-4f);

    morph->shapes.clear();
    morph->UpdateSpline();
    EXPECT_TRUE(morph->Points().empty());
}

} // namespace
