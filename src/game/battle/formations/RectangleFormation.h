#pragma once
// Rows of ColumnCount units, the first at the target and the rest behind it.
// With centerUnits a short last row is centred behind the full ones.

#include "game/battle/formations/IFormation.h"

namespace Kestwin::UnitFormation {

class RectangleFormation final : public IFormation {
public:
    // A column count below 1 counts as 1.
    RectangleFormation(int columnCount, float spacing, bool centerUnits);

    int ColumnCount() const { return _columnCount; }
    void SetColumnCount(int columnCount);

    std::vector<glm::vec3> GetPositions(int unitCount) const override;

private:
    int _columnCount = 1;
    float _spacing;
    bool _centerUnits;
};

} // namespace Kestwin::UnitFormation
