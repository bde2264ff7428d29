#pragma once
// Settings for a whole subtree: its alpha multiplies down the tree (groups
// inside groups multiply), `interactable` off makes every control below
// non-interactable, `blocksRaycasts` off lets pointers pass through
// everything below.

#include "engine/scene/Component.h"

namespace engine {

class SceneObject;
class TypeRegistry;

class CanvasGroup : public Component {
public:
    static void RegisterFields(TypeRegistry &registry);

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Over the object and its ancestors, counting enabled groups only.
    static float EffectiveAlpha(const SceneObject &object);
    static bool AllowsInteraction(const SceneObject &object);
    static bool AllowsRaycasts(const SceneObject &object);
};

} // namespace engine
