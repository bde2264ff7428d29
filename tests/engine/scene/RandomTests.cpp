/*
 * Checks the range, spread and repeatability of the random functions, and the format of the ids
 * from NewGuid. The generator is shared static state, so each test seeds it first; this makes the
 * statistical checks give the same result on every run.
 */
#include "engine/scene/Random.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <set>

using namespace engine;

namespace {

TEST(Random, SameSeedSameSequence) {
    Random::Seed(42);
    std::vector<uint64_t> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(Random::Next());
    Random::Seed(42);
    for (uint64_t value : first)
        EXPECT_EQ(Random::Next(), value);
}

TEST(Random, RangesStayInBounds) {
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int value = Random::Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        seen.insert(value);
        float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LT(f, 2.0f);
        float unit = Random::Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LT(unit, 1.0f);
    }
    // The upper bound is excluded, so -2 to 3 gives five values: -2, -1, 0, 1 and 2.
    EXPECT_EQ(seen.size(), 5u) << "every value of the range turns up";
    // An empty range, and the reversed one below, return the first argument.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(5, 1), 5);
    // The width of this range is 4294967295, which does not fit in an int. The lowest int is
    // written as a subtraction because 2147483648 is itself too large for one.
    EXPECT_LT(Random::Range(-2147483647 - 1, 2147483647), 2147483647) << "a full-width range does not overflow";
}

// Uniform over the area (volume): the inner half radius holds a quarter
// (an eighth) of the points, and every quadrant (octant) its share.
TEST(Random, PointsInsideUnitCircleAndSphereAreUniform) {
    Random::Seed(11);
    constexpr int kCount = 20000;
    int innerCircle = 0;
    int innerSphere = 0;
    int quadrants[4] = {};
    int octants[8] = {};
    glm::vec2 circleSum(0.0f);
    for (int i = 0; i < kCount; ++i) {
        const glm::vec2 flat = Random::InsideUnitCircle();
        ASSERT_LT(glm::length(flat), 1.0f) << flat.x << ", " << flat.y;
        innerCircle += glm::length(flat) < 0.5f ? 1 : 0;
        // Each negative coordinate sets one bit of the index: (-0.3, 0.4) counts in quadrant 1.
        // For the octants, a negative x and z give 1 + 4 = 5.
        ++quadrants[(flat.x < 0.0f ? 1 : 0) + (flat.y < 0.0f ? 2 : 0)];
        circleSum += flat;
        const glm::vec3 ball = Random::InsideUnitSphere();
        ASSERT_LT(glm::length(ball), 1.0f) << ball.x << ", " << ball.y << ", " << ball.z;
        innerSphere += glm::length(ball) < 0.5f ? 1 : 0;
        ++octants[(ball.x < 0.0f ? 1 : 0) + (ball.y < 0.0f ? 2 : 0) + (ball.z < 0.0f ? 4 : 0)];
    }
    // A radius drawn uniformly would give about 0.5 here. With 20000 points the tolerance is
    // nearly five standard deviations.
    EXPECT_NEAR(innerCircle / double(kCount), 0.25, 0.015) << "a disc point, not a radius drawn uniformly";
    EXPECT_NEAR(innerSphere / double(kCount), 0.125, 0.01) << "a ball point, not a radius drawn uniformly";
    for (int count : quadrants)
        EXPECT_NEAR(count / double(kCount), 0.25, 0.015);
    for (int count : octants)
        EXPECT_NEAR(count / double(kCount), 0.125, 0.01);
    // Points spread evenly around the centre cancel out, so their mean lies close to zero.
    EXPECT_LT(glm::length(circleSum / float(kCount)), 0.02f);

    Random::Seed(3);
    const glm::vec2 first = Random::InsideUnitCircle();
    Random::Seed(3);
    EXPECT_EQ(Random::InsideUnitCircle(), first) << "the seeded generator decides the point";
}

TEST(Guid, VersionFourLowerCaseText) {
    Random::Seed(1);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string guid = NewGuid();
        ASSERT_EQ(guid.size(), 36u) << guid;
        // Groups of 8, 4, 4, 4 and 12 digits put the dashes here. The next two checks read the
        // first digit of the third and fourth groups.
        for (size_t at : {8u, 13u, 18u, 23u})
            ASSERT_EQ(guid[at], '-') << guid;
        EXPECT_EQ(guid[14], '4') << guid;
        EXPECT_NE(std::string("89ab").find(guid[19]), std::string::npos) << guid;
        for (size_t i2 = 0; i2 < guid.size(); ++i2) {
            if (guid[i2] == '-')
                continue;
            ASSERT_NE(std::string("0123456789abcdef").find(guid[i2]), std::string::npos) << guid;
        }
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 200u);
}

} // namespace
