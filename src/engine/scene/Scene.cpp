/*
 * Owns a scene's root objects and answers tag and name-path queries over the trees below them. A
 * new root is linked in before it is activated. Queries go through the roots in list order and
 * return only objects that are active in the hierarchy.
 */
#include "engine/scene/Scene.h"

namespace engine {

Scene::Scene(SceneManager &manager, std::string name, std::string path, int buildIndex)
    : _manager(manager), _name(std::move(name)), _path(std::move(path)), _buildIndex(buildIndex) {}

Scene::~Scene() = default;

SceneObject &Scene::CreateObject(std::string name) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    SceneObject &created = *object;
    created.AttachToScene(this);
    _roots.push_back(std::move(object));
    created.NoteHierarchyChange();
    // Activation comes last, once the object has its scene and its place in the root list.
    created.RefreshActivation();
    return created;
}

void Scene::CollectTagged(const SceneObject &object, std::string_view tag, std::vector<SceneObject *> &out,
                          bool firstOnly) const {
    if (!object.ActiveInHierarchy())
        return;
    if (object.CompareTag(tag)) {
        out.push_back(const_cast<SceneObject *>(&object));
        if (firstOnly)
            return;
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        CollectTagged(object.ChildAt(i), tag, out, firstOnly);
        if (firstOnly && !out.empty())
            return;
    }
}

SceneObject *Scene::FindWithTag(std::string_view tag) const {
    std::vector<SceneObject *> found;
    for (const auto &root : _roots) {
        CollectTagged(*root, tag, found, true);
        if (!found.empty())
            return found.front();
    }
    return nullptr;
}

std::vector<SceneObject *> Scene::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject *> found;
    for (const auto &root : _roots)
        CollectTagged(*root, tag, found, false);
    return found;
}

SceneObject *Scene::Find(std::string_view path) const {
    // For "A/B/C" rootName is "A" and FindChild gets "B/C"; without a slash the root itself is the
    // match. Several roots may share a name, so a miss or an inactive match moves on to the next.
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (const auto &root : _roots) {
        if (root->Name() != rootName)
            continue;
        SceneObject *found = slash == std::string_view::npos ? root.get() : root->FindChild(path.substr(slash + 1));
        if (found != nullptr && found->ActiveInHierarchy())
            return found;
    }
    return nullptr;
}

} // namespace engine
