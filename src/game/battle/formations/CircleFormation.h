#pragma once
// Units on an arc of circleAngle degrees starting on +x and turning towards
// +z, neighbours one spacing apart along the chord; 360 closes the circle.

#include "game/battle/formations/IFormation.h"

namespace Kestwin::UnitFormation {

class CircleFormation final : public IFormation {
public:
    // The angle is clamped to 0..360 degrees.
    CircleFormation(float spacing, float circleAngle);

    // Fewer than two units stand at the target. A 0 degree arc has no radius,
    // so two or more units all stand at the target as well.
    std::vector<glm::vec3> GetPositions(int unitCount) const override;

private:
    float _spacing;
    float _circleAngle;
};

} // namespace Kestwin::UnitFormation
