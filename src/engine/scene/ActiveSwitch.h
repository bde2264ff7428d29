#pragma once
// Switching an optional part of a view on or off: content may leave any
// reference empty, and a missing part is simply skipped.

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {

inline void SetActive(SceneObject *object, bool value) {
    if (object != nullptr)
        object->SetActive(value);
}

inline void SetActive(Component *component, bool value) {
    if (component != nullptr && component->HasGameObject())
        component->GameObject().SetActive(value);
}

} // namespace engine
