#include "engine/scene/RunningSet.h"

namespace engine::detail {

std::vector<uint32_t> SceneOrderKey(const SceneManager &scenes, const Component &component) {
    const SceneObject &object = component.GameObject();
    std::vector<uint32_t> key;
    for (size_t i = 0; i < scenes.SceneCount(); ++i) {
        if (&scenes.SceneAt(i) == object.GetScene()) {
            key.push_back(static_cast<uint32_t>(i));
            break;
        }
    }
    size_t depth = key.size();
    // Sibling places count from 1 and the object's own components follow a 0,
    // so an object's components sort before everything below it.
    for (const Transform *at = &object.GetTransform(); at != nullptr; at = at->Parent())
        key.push_back(static_cast<uint32_t>(at->SiblingIndex()) + 1);
    std::reverse(key.begin() + static_cast<std::ptrdiff_t>(depth), key.end());
    key.push_back(0);
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        if (&object.ComponentAt(i) == &component) {
            key.push_back(static_cast<uint32_t>(i));
            break;
        }
    }
    return key;
}

} // namespace engine::detail
