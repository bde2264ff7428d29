#pragma once
// Rows of 1, 2, 3, ... units, each row starting half a spacing further left.
// With centerUnits a short last row is centred under the one before.

#include "game/battle/formations/IFormation.h"

namespace Kestwin::UnitFormation {

class TriangleFormation final : public IFormation {
public:
    TriangleFormation(float spacing, bool centerUnits) : _spacing(spacing), _centerUnits(centerUnits) {}

    std::vector<glm::vec3> GetPositions(int unitCount) const override;

private:
    float _spacing;
    bool _centerUnits;
};

} // namespace Kestwin::UnitFormation
