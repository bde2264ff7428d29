/*
 * Fills rows from the front until the units run out, carrying one x offset from row to row that
 * centres the current one.
 */
#include "game/battle/formations/RectangleFormation.h"

#include <algorithm>

namespace Kestwin::UnitFormation {

RectangleFormation::RectangleFormation(int columnCount, float spacing, bool centerUnits)
    : _spacing(spacing), _centerUnits(centerUnits) {
    SetColumnCount(columnCount);
}

void RectangleFormation::SetColumnCount(int columnCount) {
    // With 0 columns the inner loop of GetPositions would not run, and its return is the only way
    // out of the endless row loop.
    _columnCount = std::max(1, columnCount);
}

std::vector<glm::vec3> RectangleFormation::GetPositions(int unitCount) const {
    std::vector<glm::vec3> positions;
    if (unitCount <= 0) {
        return positions;
    }
    positions.reserve(static_cast<size_t>(unitCount));
    const int columns = _columnCount;
    // A short first row is already centred through the min.
    float offset = _spacing * static_cast<float>(std::min(columns, unitCount) - 1) / 2.0f;
    for (int row = 0;; ++row) {
        const int filled = columns * (row + 1);
        if (row > 0 && _centerUnits && filled > unitCount) {
            // Each missing unit moves the row by half a spacing: 5 units in 3 columns at spacing 2
            // start with offset 2, the second row lacks one, the offset drops to 1 and its units
            // stand at x = -1 and 1.
            offset += -0.5f * _spacing * static_cast<float>(filled - unitCount);
        }
        for (int column = 0; column < columns; ++column) {
            if (row * columns + column >= unitCount) {
                return positions;
            }
            positions.emplace_back(static_cast<float>(column) * _spacing - offset, 0.0f,
                                   -_spacing * static_cast<float>(row));
        }
    }
}

} // namespace Kestwin::UnitFormation
