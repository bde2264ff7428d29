/*
 * Lays units out along x, shifted by half the row's length.
 */
#include "game/battle/formations/LineFormation.h"

namespace Kestwin::UnitFormation {

std::vector<glm::vec3> LineFormation::GetPositions(int unitCount) const {
    std::vector<glm::vec3> positions;
    if (unitCount <= 0) {
        return positions;
    }
    positions.reserve(static_cast<size_t>(unitCount));
    // n units have n - 1 gaps: 4 units at spacing 2 give half = 3 and x = -3, -1, 1, 3.
    const float half = _spacing * static_cast<float>(unitCount - 1) / 2.0f;
    for (int i = 0; i < unitCount; ++i) {
        positions.emplace_back(_spacing * static_cast<float>(i) - half, 0.0f, 0.0f);
    }
    return positions;
}

} // namespace Kestwin::UnitFormation
