/*
 * Checks that a keyed curve interpolates between its keys, holds the end values outside them and
 * keeps the keys sorted by time. A table pairs curves with a time and the expected value, and a
 * separate test adds keys out of order.
 */
#include "engine/tween/KeyedCurve.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace engine {
namespace {

struct CurveRow {
    // Becomes the test's name suffix, so it must be unique in the table and use only letters,
    // digits and underscores.
    const char *name;
    KeyedCurve curve;
    float time;
    float expected;

    friend void PrintTo(const CurveRow &row, std::ostream *out) { *out << row.name; }
};

// Defined above the table because the rows copy it during static initialisation, which runs top to
// bottom. With zero slopes the curve is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
const KeyedCurve kFlatEnds({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
const float kInf = std::numeric_limits<float>::infinity();

// SegmentOfThree passes its keys unsorted, so the constructor must order them too.
// SecondSegmentRises reads time 2, halfway between keys at 1 and 3, hence 1.
const CurveRow kCurveRows[] = {
    {"ConstantOneInside", KeyedCurve::Constant(1.0f), 0.37f, 1.0f},
    {"ConstantOneBeforeStart", KeyedCurve::Constant(1.0f), -3.0f, 1.0f},
    {"ConstantOneAfterEnd", KeyedCurve::Constant(1.0f), 9.0f, 1.0f},
    {"FlatTangentsGiveSmoothstep", kFlatEnds, 0.25f, 0.15625f},
    {"FlatTangentsMiddle", kFlatEnds, 0.5f, 0.5f},
    {"MatchingSlopesStayOnTheLine", KeyedCurve::Linear(0.0f, 2.0f), 0.25f, 0.5f},
    {"ClampedBeforeFirstKey", KeyedCurve::Linear(3.0f, 5.0f), -1.0f, 3.0f},
    {"ClampedAfterLastKey", KeyedCurve::Linear(3.0f, 5.0f), 2.0f, 5.0f},
    {"SegmentOfThree", KeyedCurve({{2.0f, 4.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 4.0f, 0.0f, 0.0f}}), 1.5f,
     4.0f},
    {"SecondSegmentRises", KeyedCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, {3.0f, 2.0f, 0.0f, 0.0f}}),
     2.0f, 1.0f},
    {"InfiniteTangentSteps", KeyedCurve({{0.0f, 1.0f, 0.0f, kInf}, {1.0f, 5.0f, kInf, 0.0f}}), 0.9f, 1.0f},
    {"EmptyReadsZero", KeyedCurve(), 0.5f, 0.0f},
};

class KeyedCurveTable : public testing::TestWithParam<CurveRow> {};

TEST_P(KeyedCurveTable, Evaluates) {
    const CurveRow &row = GetParam();
    EXPECT_NEAR(row.curve.Evaluate(row.time), row.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(KeyedCurve, KeyedCurveTable, testing::ValuesIn(kCurveRows),
                         [](const testing::TestParamInfo<CurveRow> &info) { return std::string(info.param.name); });

TEST(KeyedCurve, AddedKeysKeepTimeOrder) {
    KeyedCurve curve;
    curve.AddKey({1.0f, 10.0f, 0.0f, 0.0f});
    curve.AddKey({0.0f, 0.0f, 0.0f, 0.0f});
    // Goes between two existing keys; the add before it went in front.
    curve.AddKey({0.5f, 5.0f, 0.0f, 0.0f});
    ASSERT_EQ(curve.Keys().size(), 3u);
    EXPECT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_EQ(curve.Keys()[1].time, 0.5f);
    EXPECT_EQ(curve.Keys()[2].time, 1.0f);
    EXPECT_EQ(curve.Evaluate(0.5f), 5.0f);
}

} // namespace
} // namespace engine
