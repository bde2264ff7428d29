#pragma once
// The project's named render and physics layers (0..31) and masks of them.
// Content names layers exactly: "Default", "Player", "Enemy", "3dFx",
// "CharacterRender", ...

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of layers, one bit per layer.
struct LayerMask {
    uint32_t bits = 0;

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static LayerMask Everything() { return {0xFFFFFFFFu}; }
    bool operator==(const LayerMask &) const = default;
};

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;

    // The layer's number, or -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // The layer's name, or "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);

    // Names a free layer at start-up; false (and a log line) when the number
    // is out of range or the name or number is taken by another layer.
    static bool Define(int layer, std::string name);
};

} // namespace engine
