/*
 * Spreads units evenly along an arc by dividing the angle by the unit count and choosing the
 * radius from the chord between neighbours.
 */
#include "game/battle/formations/CircleFormation.h"

#include "game/battle/formations/FormationPositioner.h"

#include <algorithm>
#include <cmath>

namespace Kestwin::UnitFormation {

CircleFormation::CircleFormation(float spacing, float circleAngle)
    : _spacing(spacing), _circleAngle(std::clamp(circleAngle, 0.0f, 360.0f)) {}

std::vector<glm::vec3> CircleFormation::GetPositions(int unitCount) const {
    if (unitCount < 2) {
        return {glm::vec3(0.0f)};
    }
    // Dividing by the count leaves the last unit one step short of the end, so a full circle does
    // not put it on the first.
    const float step = _circleAngle / static_cast<float>(unitCount);
    if (step <= 0.0f) {
        return std::vector<glm::vec3>(static_cast<size_t>(unitCount), glm::vec3(0.0f));
    }
    // A chord is 2 * radius * sin(step / 2) long: 4 units on 360 degrees with spacing 2 give step
    // 90 and radius 1.41.
    const float radius = (_spacing / 2.0f) / std::sin(step / 2.0f * kDegToRad);
    std::vector<glm::vec3> positions;
    positions.reserve(static_cast<size_t>(unitCount));
    for (int k = 0; k < unitCount; ++k) {
        const float angle = static_cast<float>(k) * step * kDegToRad;
        positions.emplace_back(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
    }
    return positions;
}

} // namespace Kestwin::UnitFormation
