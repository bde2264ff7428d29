#pragma once
// Places a shape on a target point, turned to face from the units' present
// centre towards the target. Stateless.

#include "game/battle/formations/IFormation.h"

#include <glm/vec3.hpp>

#include <utility>
#include <vector>

namespace Kestwin::UnitFormation {

inline constexpr float kDegToRad = 0.017453292f;
inline constexpr float kRadToDeg = 57.29578f;

// Where each unit should stand, in generation order, and the facing angle in
// degrees about the vertical axis (0 faces +z, 90 faces +x).
struct UnitsFormationPositions {
    UnitsFormationPositions(std::vector<glm::vec3> unitPositions, float finalRotation)
        : UnitPositions(std::move(unitPositions)), FacingAngle(finalRotation) {}

    std::vector<glm::vec3> UnitPositions;
    float FacingAngle = 0.0f;
};

class FormationPositioner {
public:
    // One position per current position. The shape turns only when the
    // target lies strictly farther than rotationThreshold from the centre.
    static UnitsFormationPositions GetPositions(const std::vector<glm::vec3> &currentPositions,
                                                const IFormation &formation, const glm::vec3 &targetPosition,
                                                float rotationThreshold);

    // The shape's local positions moved onto the target and turned by
    // targetAngle degrees about the vertical axis through it.
    static std::vector<glm::vec3> GetAlignedPositions(int unitCount, const IFormation &formation,
                                                      const glm::vec3 &targetPosition, float targetAngle);

    // pivot + R * (point - pivot), with R built from Euler angles in degrees
    // (about z, then x, then y).
    static glm::vec3 RotatePointAroundPivot(const glm::vec3 &point, const glm::vec3 &pivot, const glm::vec3 &angles);
};

} // namespace Kestwin::UnitFormation
