#pragma once
// The SDK's on-screen overlay. The scene loader hides it while a scene loads
// and shows it again when the new level is shown; the offline SDK draws nothing.

#include "engine/scene/Component.h"

namespace engine {
class SceneManager;
class TypeRegistry;
} // namespace engine

namespace sdk {

class VexoltUI final : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);
    // The overlay's object "VexoltUI" in the active scene.
    static VexoltUI &Create(engine::SceneManager &scenes);
};

} // namespace sdk
