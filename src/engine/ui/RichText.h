#pragma once
// The colour markup of texts: "<color=#rrggbbaa>" or "<color=#rrggbb>" opens
// a colour until the matching "</color>"; colours nest. Anything that is not
// such a tag (another tag, a bad colour, a "</color>" with nothing open) is
// kept as literal text; a colour left open runs to the end.

#include "engine/scene/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ColorRun {
    std::string text;
    Color color;

    bool operator==(const ColorRun &) const = default;
};

class RichText {
public:
    // Runs of one colour each, in order; adjacent runs of equal colour merge.
    static std::vector<ColorRun> Parse(std::string_view text, Color baseColor);
    // The text with the colour tags taken out.
    static std::string Strip(std::string_view text);
};

} // namespace engine
