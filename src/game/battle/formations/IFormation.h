#pragma once
// A shape that units gather in around a target point. Positions are local
// offsets: x across the front, y up (always 0), z forward; the first row is at
// z = 0 and later rows trail behind it at negative z.

#include <glm/vec3.hpp>

#include <vector>

namespace Kestwin::UnitFormation {

class IFormation {
public:
    virtual ~IFormation() = default;

    // A new list of local positions for unitCount units, in generation order.
    virtual std::vector<glm::vec3> GetPositions(int unitCount) const = 0;
};

} // namespace Kestwin::UnitFormation
