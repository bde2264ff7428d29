/*
 * Lays units out row by row along negative z until the count is reached; the return inside the
 * loop is its one exit.
 */
#include "game/battle/formations/TriangleFormation.h"

namespace Kestwin::UnitFormation {

std::vector<glm::vec3> TriangleFormation::GetPositions(int unitCount) const {
    std::vector<glm::vec3> positions;
    if (unitCount <= 0) {
        return positions;
    }
    positions.reserve(static_cast<size_t>(unitCount));
    for (int row = 0;; ++row) {
        const int placed = static_cast<int>(positions.size());
        const int rowEnd = placed + row + 1;
        float rowStart = -_spacing * static_cast<float>(row) / 2.0f;
        if (_centerUnits && row > 0 && rowEnd > unitCount) {
            // Half a spacing for each missing unit: with spacing 2 and 5 units the last row lacks
            // 1, so it starts at -1 instead of -2.
            rowStart += 0.5f * _spacing * static_cast<float>(rowEnd - unitCount);
        }
        for (int j = 0; j <= row; ++j) {
            positions.emplace_back(rowStart + _spacing * static_cast<float>(j), 0.0f,
                                   -_spacing * static_cast<float>(row));
            if (static_cast<int>(positions.size()) == unitCount) {
                return positions;
            }
        }
    }
}

} // namespace Kestwin::UnitFormation
