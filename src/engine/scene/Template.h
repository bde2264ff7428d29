#pragma once
// A tree of scene objects kept as content ({"root": {...}}), copied into
// scenes by `SceneManager::Instantiate`. Its objects are detached: their
// components are built and hold their fields but never run.

#include "engine/scene/Asset.h"
#include "engine/scene/SceneObject.h"

#include <memory>

namespace engine {

class Template final : public Asset {
public:
    explicit Template(std::unique_ptr<SceneObject> root) : _root(std::move(root)) {}

    const SceneObject &Root() const { return *_root; }
    // Edits to a template (tools, tests) show in every later copy.
    SceneObject &MutableRoot() { return *_root; }

private:
    std::unique_ptr<SceneObject> _root;
};

// The roots of a scene file ({"objects": [...]}), copied into a new scene
// each time the scene loads.
class SceneAsset final : public Asset {
public:
    explicit SceneAsset(std::vector<std::unique_ptr<SceneObject>> roots) : _roots(std::move(roots)) {}

    size_t RootCount() const { return _roots.size(); }
    const SceneObject &RootAt(size_t index) const { return *_roots[index]; }

private:
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

} // namespace engine
