#include "engine/scene/Layers.h"

#include "engine/kernel/Log.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, Layers::kCount> &Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[6] = "Player";
        n[7] = "Enemy";
        n[8] = "3dFx";
        n[9] = "CharacterRender";
        return n;
    }();
    return names;
}

} // namespace

int Layers::NameToLayer(std::string_view name) {
    if (name.empty())
        return -1;
    const auto &names = Names();
    for (int i = 0; i < kCount; ++i) {
        if (names[i] == name)
            return i;
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount)
        return "";
    return Names()[layer];
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer >= 0)
            mask.bits |= 1u << layer;
    }
    return mask;
}

bool Layers::Define(int layer, std::string name) {
    if (layer < 0 || layer >= kCount || name.empty()) {
        Log::ErrorF("Layers", "Define refused: layer {0} \"{1}\"", layer, name);
        return false;
    }
    auto &names = Names();
    int existing = NameToLayer(name);
    if (existing == layer)
        return true;
    if (existing >= 0 || !names[layer].empty()) {
        Log::ErrorF("Layers", "Define refused: layer {0} \"{1}\" clashes with \"{2}\"", layer, name, names[layer]);
        return false;
    }
    names[layer] = std::move(name);
    return true;
}

} // namespace engine
