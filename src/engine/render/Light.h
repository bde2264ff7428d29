#pragma once
// The scene's directional light: it shines along its object's forward axis.
// The renderer uses the first active one it finds, with its ambient term.

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/RunningSet.h"

namespace engine {

class Light final : public Component {
public:
    Color color;
    float intensity = 1.0f;
    // Light reaching faces turned away from the light.
    Color ambient{0.35f, 0.35f, 0.4f, 1.0f};

private:
    // The renderer reads the running set, so a frame walks no scene.
    void OnEnable() override { RunningSet<Light>::Join(*this); }
    void OnDisable() override { RunningSet<Light>::Leave(*this); }
};

} // namespace engine
