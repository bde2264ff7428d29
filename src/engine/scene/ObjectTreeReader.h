#pragma once
// Builds detached object trees from the JSON of a scene or template file.
// An object node holds "name", "tag", "layer", "active", "transform"
// ({"position", "rotation" (Euler degrees), "scale"}), "components"
// ([{"type", "enabled", "fields"}]) and "children". A node with "template"
// is an instance of that template, with "overrides" keyed by child path
// ("" for the instance root) and component type. Problems are reported at
// their JSON pointer and the rest of the file still loads.

#include "engine/scene/FieldContext.h"
#include "engine/scene/SceneObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources;

class ObjectTreeReader {
public:
    ObjectTreeReader(Resources &resources, FieldContext &context) : _resources(resources), _context(context) {}

    // The node at the context's current pointer; nullptr when it cannot be made.
    std::unique_ptr<SceneObject> ReadObject(const Json &node, std::string_view defaultName);
    // Binds the object references read so far by "Root/Child" paths from these roots.
    void ResolveObjectRefs(const std::vector<SceneObject *> &roots);

private:
    std::unique_ptr<SceneObject> MakeInstance(const Json &node);
    void ReadProperties(SceneObject &object, const Json &node);
    void ReadTransform(SceneObject &object, const Json &json);
    void ReadComponents(SceneObject &object, const Json &list);
    void ReadChildren(SceneObject &object, const Json &list);
    void ApplyOverrides(SceneObject &root, const Json &overrides);
    void ReadComponentFields(Component &component, const Json &fields);
    // Reports each required field of the type that the component node leaves out.
    void CheckRequiredFields(const std::string &typeName, const Json &node);

    Resources &_resources;
    FieldContext &_context;
};

} // namespace engine
