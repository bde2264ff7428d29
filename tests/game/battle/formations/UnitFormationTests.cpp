/*
 * Checks where units stand in line, circle, rectangle and triangle shapes, and how a positioner
 * moves and turns such a shape to a target. Shapes give positions in their own space, with the
 * front at z = 0 and later rows at negative z. The positioner takes those positions, picks a
 * facing angle from the units' centre and the target, and returns world positions with that angle.
 * Table-driven cases cover the shapes and the turning threshold, and single tests cover direction,
 * empty input and rotation.
 */
#include "game/battle/formations/CircleFormation.h"
#include "game/battle/formations/FormationPositioner.h"
#include "game/battle/formations/LineFormation.h"
#include "game/battle/formations/RectangleFormation.h"
#include "game/battle/formations/TriangleFormation.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Kestwin::UnitFormation;

// Height is left out of the expected values because ExpectSpots requires y to be exactly zero.
struct Spot {
    float x;
    float z;
};

struct ShapeCase {
    const char *name;
    // A factory rather than a shape, since test parameters are copied and a unique_ptr cannot be.
    std::function<std::unique_ptr<IFormation>()> make;
    int unitCount;
    std::vector<Spot> expected;
};

// GoogleTest finds this overload by argument type and shows the row's name in failures instead of
// the struct's raw bytes.
void PrintTo(const ShapeCase &row, std::ostream *out) {
    *out << row.name;
}

void ExpectSpots(const std::vector<glm::vec3> &actual, const std::vector<Spot> &expected) {
    // The sizes must match before the loop, which indexes actual by the length of expected.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << "unit " << i;
        EXPECT_EQ(actual[i].y, 0.0f) << "unit " << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-4f) << "unit " << i;
    }
}

// The arguments are captured by value, so the stored function stays valid after Make returns and
// builds a new shape on each call.
template <class Shape, class... Args> std::function<std::unique_ptr<IFormation>()> Make(Args... args) {
    return [=] { return std::make_unique<Shape>(args...); };
}

// Radius of a circle on which four neighbours stand 2 apart along the chord: 2 / (2 * sin 45°) =
// 1.4142.
constexpr float kRoot2 = 1.41421356f;

class ShapePositions : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapePositions, GeneratesTheRowsInOrder) {
    const ShapeCase &row = GetParam();
    ExpectSpots(row.make()->GetPositions(row.unitCount), row.expected);
}

// Lines are centred on x = 0: four units 2 apart stand at (i - 1.5) * 2, from -3 to 3. Centring
// matters only for an incomplete last row. Seven units in three columns leave one over, at x = 0
// when centred and at the left column, x = -1, when not. Triangle rows hold 1, 2, 3 units, so five
// units leave two in the third row: -0.5 and 0.5 when centred, -1 and 0 when not. An empty circle
// still yields one position, unlike the other shapes.
const ShapeCase kShapes[] = {
    {"LineOfNone", Make<LineFormation>(2.0f), 0, {}},
    {"LineOfOneAtTarget", Make<LineFormation>(2.0f), 1, {{0, 0}}},
    {"LineOfFourSpacingTwo", Make<LineFormation>(2.0f), 4, {{-3, 0}, {-1, 0}, {1, 0}, {3, 0}}},
    {"CircleOfNoneAtTarget", Make<CircleFormation>(2.0f, 360.0f), 0, {{0, 0}}},
    {"CircleOfOneAtTarget", Make<CircleFormation>(2.0f, 360.0f), 1, {{0, 0}}},
    // Neighbours one spacing apart along the chord, starting on +x towards +z.
    {"ClosedCircleOfFour",
     Make<CircleFormation>(2.0f, 360.0f),
     4,
     {{kRoot2, 0}, {0, kRoot2}, {-kRoot2, 0}, {0, -kRoot2}}},
    {"CircleAngleClampedTo360",
     Make<CircleFormation>(2.0f, 720.0f),
     4,
     {{kRoot2, 0}, {0, kRoot2}, {-kRoot2, 0}, {0, -kRoot2}}},
    {"ZeroDegreeCircleAtTarget", Make<CircleFormation>(2.0f, 0.0f), 3, {{0, 0}, {0, 0}, {0, 0}}},
    {"RectangleOfSevenCentred",
     Make<RectangleFormation>(3, 1.0f, true),
     7,
     {{-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}, {0, -2}}},
    {"RectangleOfSevenNotCentred",
     Make<RectangleFormation>(3, 1.0f, false),
     7,
     {{-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, -2}}},
    {"RectangleFewerUnitsThanColumns", Make<RectangleFormation>(5, 1.0f, true), 3, {{-1, 0}, {0, 0}, {1, 0}}},
    {"RectangleOfNone", Make<RectangleFormation>(3, 1.0f, true), 0, {}},
    {"RectangleColumnsBelowOneIsOneColumn", Make<RectangleFormation>(0, 1.0f, true), 3, {{0, 0}, {0, -1}, {0, -2}}},
    {"TriangleOfFiveCentred",
     Make<TriangleFormation>(1.0f, true),
     5,
     {{0, 0}, {-0.5f, -1}, {0.5f, -1}, {-0.5f, -2}, {0.5f, -2}}},
    {"TriangleOfFiveNotCentred",
     Make<TriangleFormation>(1.0f, false),
     5,
     {{0, 0}, {-0.5f, -1}, {0.5f, -1}, {-1, -2}, {0, -2}}},
    {"TriangleOfNone", Make<TriangleFormation>(1.0f, true), 0, {}},
};

// The row name becomes part of the test name, so it must be unique in the table and contain no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapePositions, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<ShapeCase> &info) { return std::string(info.param.name); });

TEST(RectangleFormation, ColumnCountBelowOneReadsAsOne) {
    RectangleFormation shape(3, 1.0f, false);
    shape.SetColumnCount(-2);
    EXPECT_EQ(shape.ColumnCount(), 1);
    shape.SetColumnCount(4);
    EXPECT_EQ(shape.ColumnCount(), 4);
}

// The shape faces from the units' centre to the target, later rows trailing
// behind the target.
TEST(FormationPositioner, TurnsTheShapeTowardsTheDirectionOfTravel) {
    // The two units average to the origin, so travel to (10, 0, 0) runs along +x. Zero degrees
    // faces +z, which makes this 90. The second row, 2 behind in the shape, ends up at x = 8.
    const std::vector<glm::vec3> current{{-1, 0, 1}, {1, 0, -1}};
    const RectangleFormation column(1, 2.0f, false);
    const UnitsFormationPositions result = FormationPositioner::GetPositions(current, column, {10, 0, 0}, 1.0f);
    EXPECT_NEAR(result.FacingAngle, 90.0f, 1e-3f);
    ASSERT_EQ(result.UnitPositions.size(), 2u);
    EXPECT_NEAR(result.UnitPositions[0].x, 10.0f, 1e-4f);
    EXPECT_NEAR(result.UnitPositions[1].x, 8.0f, 1e-4f);
    EXPECT_NEAR(result.UnitPositions[1].z, 0.0f, 1e-4f);

    const LineFormation line(2.0f);
    // This entry point takes a unit count and a ready angle, so no current positions or threshold
    // play a part.
    const auto row = FormationPositioner::GetAlignedPositions(2, line, {10, 0, 0}, 90.0f);
    ASSERT_EQ(row.size(), 2u);
    EXPECT_NEAR(row[0].x, 10.0f, 1e-4f);
    EXPECT_NEAR(row[0].z, 1.0f, 1e-4f); // the left end turns to +z when facing +x
    EXPECT_NEAR(row[1].z, -1.0f, 1e-4f);
}

struct ThresholdCase {
    const char *name;
    glm::vec3 target; // the units' centre is the origin
    float threshold;
    float expectedAngle;
};

void PrintTo(const ThresholdCase &row, std::ostream *out) {
    *out << row.name;
}

class FacingThreshold : public testing::TestWithParam<ThresholdCase> {};

TEST_P(FacingThreshold, TurnsOnlyBeyondTheThreshold) {
    const ThresholdCase &row = GetParam();
    // Placed evenly about the origin, so the target vector is also the direction of travel.
    const std::vector<glm::vec3> current{{-1, 0, 0}, {1, 0, 0}};
    const LineFormation line(2.0f);
    const auto result = FormationPositioner::GetPositions(current, line, row.target, row.threshold);
    EXPECT_NEAR(result.FacingAngle, row.expectedAngle, 1e-3f);
    // Taking the target off an unturned result must give back the plain line, at x = -1 and 1.
    // Turned rows are checked by angle alone.
    if (row.expectedAngle == 0.0f) {
        ExpectSpots({result.UnitPositions[0] - row.target, result.UnitPositions[1] - row.target}, {{-1, 0}, {1, 0}});
    }
}

// Facing is measured from +z towards +x, hence x before z in atan2: about 36.87 degrees for a
// target at x = 3, z = 4.
const float kAngle = std::atan2(3.0f, 4.0f) * 57.29578f;

// The distance to (3, 0, 4) is 5, so a threshold of 5 does not turn the shape and 4.99 does: the
// comparison is strict. With a height of 12 the distance is 13, which passes a threshold of 12
// where the flat 5 would not. The height leaves the angle itself unchanged.
INSTANTIATE_TEST_SUITE_P(Rows, FacingThreshold,
                         testing::Values(ThresholdCase{"ExactlyAtThresholdStaysUnturned", {3, 0, 4}, 5.0f, 0.0f},
                                         ThresholdCase{"JustBeyondThresholdTurns", {3, 0, 4}, 4.99f, kAngle},
                                         ThresholdCase{"HeightCountsInTheDistance", {3, 12, 4}, 12.0f, kAngle},
                                         ThresholdCase{"BehindFacesBackwards", {0, 0, -5}, 1.0f, 180.0f}),
                         [](const testing::TestParamInfo<ThresholdCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(FormationPositioner, EmptyListWarnsAndGivesNothing) {
    // The capture must exist before the call to catch its warning.
    engine::LogCapture log;
    const LineFormation line(2.0f);
    const auto result = FormationPositioner::GetPositions({}, line, {3, 0, 3}, 0.1f);
    EXPECT_TRUE(result.UnitPositions.empty());
    EXPECT_EQ(result.FacingAngle, 0.0f);
    EXPECT_TRUE(log.Contains("Cannot generate formation for an empty game object list."));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST(FormationPositioner, RotatesAboutTheVerticalThroughThePivot) {
    const float theta = 30.0f * 0.017453292f;
    const glm::vec3 pivot(5, 1, -2);
    const glm::vec3 offset(2, 3, 1);
    const glm::vec3 rotated = FormationPositioner::RotatePointAroundPivot(pivot + offset, pivot, {0, 30, 0});
    // A positive angle turns +z towards +x. For the offset (2, 3, 1) at 30 degrees, x becomes 2 *
    // 0.866 + 1 * 0.5 = 2.232 and z becomes -2 * 0.5 + 1 * 0.866 = -0.134, while the height of 3
    // is kept. Adding the pivot gives about (7.232, 4, -2.134).
    EXPECT_NEAR(rotated.x, pivot.x + offset.x * std::cos(theta) + offset.z * std::sin(theta), 1e-4f);
    EXPECT_NEAR(rotated.y, pivot.y + offset.y, 1e-4f);
    EXPECT_NEAR(rotated.z, pivot.z - offset.x * std::sin(theta) + offset.z * std::cos(theta), 1e-4f);
}

} // namespace
