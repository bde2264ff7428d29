/*
 * Turns a shape's local offsets into positions around a target. The mean of the current positions
 * gives the direction of travel, that direction gives one angle, and the whole shape is moved onto
 * the target and rotated about it by that angle.
 */
#include "game/battle/formations/FormationPositioner.h"

#include "engine/kernel/Log.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Kestwin::UnitFormation {

UnitsFormationPositions FormationPositioner::GetPositions(const std::vector<glm::vec3> &currentPositions,
                                                          const IFormation &formation, const glm::vec3 &targetPosition,
                                                          float rotationThreshold) {
    // Leaving here also keeps the mean below from dividing by zero.
    if (currentPositions.empty()) {
        engine::Log::Warning("FormationPositioner", "Cannot generate formation for an empty game object list.");
        return UnitsFormationPositions({}, 0.0f);
    }
    glm::vec3 centre(0.0f);
    for (const glm::vec3 &position : currentPositions) {
        centre += position;
    }
    centre /= static_cast<float>(currentPositions.size());
    const glm::vec3 toTarget = targetPosition - centre;
    // Passing x before z measures the angle from +z, so a target 5 units along +x gives atan2(5,
    // 0) = 90 degrees. The length includes height, the angle does not.
    const float angle =
        glm::length(toTarget) > rotationThreshold ? std::atan2(toTarget.x, toTarget.z) * kRadToDeg : 0.0f;
    const int count = static_cast<int>(currentPositions.size());
    return UnitsFormationPositions(GetAlignedPositions(count, formation, targetPosition, angle), angle);
}

std::vector<glm::vec3> FormationPositioner::GetAlignedPositions(int unitCount, const IFormation &formation,
                                                                const glm::vec3 &targetPosition, float targetAngle) {
    std::vector<glm::vec3> positions = formation.GetPositions(unitCount);
    const glm::vec3 angles(0.0f, targetAngle, 0.0f);
    for (glm::vec3 &position : positions) {
        // The target is the pivot, so a unit at offset zero stays on it; at 90 degrees the offset
        // (0, 0, -2) becomes (-2, 0, 0), still behind the front.
        position = RotatePointAroundPivot(position + targetPosition, targetPosition, angles);
    }
    return positions;
}

glm::vec3 FormationPositioner::RotatePointAroundPivot(const glm::vec3 &point, const glm::vec3 &pivot,
                                                      const glm::vec3 &angles) {
    // The rightmost factor acts first, so reordering the product changes the result once more than
    // one angle is set.
    const glm::quat rotation = glm::angleAxis(angles.y * kDegToRad, glm::vec3(0.0f, 1.0f, 0.0f)) *
                               glm::angleAxis(angles.x * kDegToRad, glm::vec3(1.0f, 0.0f, 0.0f)) *
                               glm::angleAxis(angles.z * kDegToRad, glm::vec3(0.0f, 0.0f, 1.0f));
    return pivot + rotation * (point - pivot);
}

} // namespace Kestwin::UnitFormation
