#pragma once
// One row, left to right, centred on the target.

#include "game/battle/formations/IFormation.h"

namespace Kestwin::UnitFormation {

class LineFormation final : public IFormation {
public:
    explicit LineFormation(float spacing) : _spacing(spacing) {}

    std::vector<glm::vec3> GetPositions(int unitCount) const override;

private:
    float _spacing;
};

} // namespace Kestwin::UnitFormation
