#pragma once
// Deep copies of object trees: names, tags, layers, active flags, local
// placement and every registered component with its registered fields.
// References that point inside the copied trees are remapped to the copies;
// others keep their target. The copies come out detached.

#include "engine/scene/FieldContext.h"
#include "engine/scene/SceneObject.h"

#include <memory>
#include <vector>

namespace engine {

class TypeRegistry;

class ObjectCloner {
public:
    explicit ObjectCloner(const TypeRegistry &registry) : _registry(registry) {}

    std::unique_ptr<SceneObject> Clone(const SceneObject &original) const;
    // Copies several trees with one remapping, so references across them hold.
    std::vector<std::unique_ptr<SceneObject>> CloneAll(const std::vector<const SceneObject *> &originals) const;

private:
    struct ComponentPair {
        const Component *original;
        Component *copy;
    };
    std::unique_ptr<SceneObject> CopyTree(const SceneObject &original, CloneContext &context,
                                          std::vector<ComponentPair> &components) const;

    const TypeRegistry &_registry;
};

} // namespace engine
