#pragma once
// One loaded scene: an ordered list of root objects. Scenes are made and
// ended by the `SceneManager`; do not keep a Scene& past its unloaded event
// (an `ObjectRef<Scene>` reads as none after it).

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneManager;

class Scene final : public Object {
public:
    ~Scene() override;

    const std::string &Name() const { return _name; }
    // The content path it came from ("" for a scene made at run time).
    const std::string &Path() const { return _path; }
    // Its index in the build list, -1 when it is not listed.
    int BuildIndex() const { return _buildIndex; }
    SceneManager &Manager() const { return _manager; }
    // A persistent scene survives single-mode loads (the application's own
    // objects: loading views, the SDK overlay); see SceneManager::KeepAcrossLoads.
    bool IsPersistent() const { return _isPersistent; }

    // Roots, in order.
    size_t RootCount() const { return _roots.size(); }
    SceneObject &RootAt(size_t index) const { return *_roots[index]; }
    // A new active root object at the end of the root list.
    SceneObject &CreateObject(std::string name = "GameObject");

    // Queries in scene order (roots in order, each depth first). Without
    // `includeInactive` only objects active in the hierarchy count.
    template <class T> std::vector<T *> FindObjectsOfType(bool includeInactive = false) const;
    template <class T> T *FindObjectOfType(bool includeInactive = false) const;
    // The first active object with the tag; nullptr when none.
    SceneObject *FindWithTag(std::string_view tag) const;
    std::vector<SceneObject *> FindObjectsWithTag(std::string_view tag) const;
    // An active object by "Root/Child" path of names.
    SceneObject *Find(std::string_view path) const;

private:
    friend class SceneManager;
    friend class SceneObject;
    Scene(SceneManager &manager, std::string name, std::string path, int buildIndex);
    void CollectTagged(const SceneObject &object, std::string_view tag, std::vector<SceneObject *> &out,
                       bool firstOnly) const;

    SceneManager &_manager;
    std::string _name;
    std::string _path;
    int _buildIndex;
    bool _isActivated = false; // objects get lifecycle calls
    bool _isPersistent = false;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

template <class T> std::vector<T *> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T *> found;
    for (const auto &root : _roots) {
        for (T *item : root->GetComponentsInChildren<T>(includeInactive))
            found.push_back(item);
    }
    return found;
}

template <class T> T *Scene::FindObjectOfType(bool includeInactive) const {
    for (const auto &root : _roots) {
        if (T *item = root->GetComponentInChildren<T>(includeInactive))
            return item;
    }
    return nullptr;
}

} // namespace engine
