/*
 * Keeps a tree of scene objects consistent while hooks run arbitrary code in the middle of its
 * operations. Ownership sits in one list at a time, the parent's children or the scene's roots; a
 * move takes the object out through Release and puts it back through MoveTo or AdoptChild.
 * Activation flows down from SetActive through RefreshActivation, while counts of called
 * components flow up through AddCalled. Loops that run hooks walk handles taken beforehand and
 * stop once the object's own handle no longer resolves. RunDestroy ends a subtree from the leaves
 * up but takes nothing out of the ownership lists.
 */
#include "engine/scene/SceneObject.h"

#include "engine/kernel/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <array>
#include <vector>

namespace engine {

namespace {

// Handles taken before hooks run (hooks may add, remove or destroy anything).
// The usual few live on the stack, so toggling and moving objects allocates
// nothing; a longer list moves to the heap.
class HandleSnapshot {
public:
    template <class List, class Keep> HandleSnapshot(const List &list, Keep keep) {
        for (const auto &item : list) {
            if (keep(*item))
                Push(item->Handle());
        }
    }
    template <class List>
    explicit HandleSnapshot(const List &list) : HandleSnapshot(list, [](const auto &) { return true; }) {}

    // The heap, once it holds anything, has the whole list, because Push copies the inline handles
    // there first.
    const ObjectHandle *begin() const { return _heap.empty() ? _inline.data() : _heap.data(); }
    const ObjectHandle *end() const { return begin() + _count; }

private:
    void Push(ObjectHandle handle) {
        if (_heap.empty() && _count < _inline.size()) {
            _inline[_count++] = handle;
            return;
        }
        // The 17th handle finds all 16 inline slots full: those are copied first, the new one
        // follows and the count becomes 17, so the order is kept.
        if (_heap.empty())
            _heap.assign(_inline.begin(), _inline.begin() + static_cast<std::ptrdiff_t>(_count));
        _heap.push_back(handle);
        _count = _heap.size();
    }

    std::array<ObjectHandle, 16> _inline;
    std::vector<ObjectHandle> _heap;
    size_t _count = 0;
};

} // namespace

SceneObject::SceneObject(std::string name) : _name(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::kCount) {
        Log::ErrorF("SceneObject", "SetLayer refused: layer {0} on \"{1}\" is out of range", layer, _name);
        return;
    }
    _layer = layer;
}

// An out-of-range layer leaves the whole subtree as it was, with one logged error per object.
void SceneObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (auto &child : _children)
        child->SetLayerRecursively(layer);
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    RefreshActivation();
}

SceneManager *SceneObject::Manager() const {
    return _scene != nullptr ? &_scene->Manager() : nullptr;
}

// Takes one segment per turn: "A/B" looks for "A" here, then for "B" under it. Only the first
// child of a given name is followed, so a "B" under a second "A" is not found. An empty path gives
// nullptr, and a trailing slash is ignored.
SceneObject *SceneObject::FindChild(std::string_view path) const {
    const SceneObject *at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const SceneObject *next = nullptr;
        for (const auto &child : at->_children) {
            if (child->_name == name) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr)
            return nullptr;
        at = next;
    }
    return at == this ? nullptr : const_cast<SceneObject *>(at);
}

Component &SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component &added = *component;
    added._owner = this;
    _components.push_back(std::move(component));
    // The owner and list entry are set before this, so hooks run by Activate already find the
    // component in place. On an inactive or not yet live object it just waits for a later
    // RefreshActivation.
    if (_activeInHierarchy && IsLive())
        added.Activate();
    return added;
}

void SceneObject::RemoveComponent(Component &component) {
    if (component._owner != this)
        return;
    ObjectHandle self = Handle();
    Component *target = &component;
    target->RunDestroy();
    // OnDestroy may have destroyed this very object, and then its component list must not be
    // touched.
    if (Object::Resolve(self) == nullptr)
        return;
    // Searched only after the hooks, since they may have reordered the list or already removed the
    // component; the pointer is compared, not followed.
    auto it =
        std::find_if(_components.begin(), _components.end(), [target](const auto &c) { return c.get() == target; });
    if (it != _components.end())
        _components.erase(it);
}

// Live means in a scene that has been activated, with RunDestroy not yet finished on this object.
bool SceneObject::IsLive() const {
    return _scene != nullptr && _scene->_isActivated && !_isDestroyRun;
}

void SceneObject::RefreshActivation() {
    ObjectHandle self = Handle();
    bool parentActive = _parent != nullptr ? _parent->_activeInHierarchy : true;
    // Set before any hook or child runs, because each child derives its own flag from this one. An
    // object whose own flag is on still ends up inactive under an inactive parent.
    _activeInHierarchy = _activeSelf && parentActive;

    // Hooks may add, remove or destroy anything, so walk snapshots of handles.
    const HandleSnapshot components(_components);
    for (ObjectHandle handle : components) {
        if (Object::Resolve(self) == nullptr)
            return;
        auto *component = static_cast<Component *>(Object::Resolve(handle));
        if (component == nullptr || component->_owner != this)
            continue;
        // Both conditions are read again for every component, so a hook that toggles this object
        // changes what the remaining ones receive.
        if (_activeInHierarchy && IsLive())
            component->Activate();
        else
            component->Deactivate();
    }
    if (Object::Resolve(self) == nullptr)
        return;
    const HandleSnapshot children(_children);
    for (ObjectHandle handle : children) {
        if (Object::Resolve(self) == nullptr)
            return;
        auto *child = static_cast<SceneObject *>(Object::Resolve(handle));
        if (child != nullptr && child->_parent == this)
            child->RefreshActivation();
    }
}

void SceneObject::AttachToScene(Scene *scene) {
    _scene = scene;
    for (auto &child : _children)
        child->AttachToScene(scene);
}

std::vector<std::unique_ptr<SceneObject>> *SceneObject::OwningList() const {
    // The parent comes first because a child also has its scene set, yet does not stand among the
    // scene's roots.
    if (_parent != nullptr)
        return &_parent->_children;
    if (_scene != nullptr)
        return &_scene->_roots;
    return nullptr;
}

std::unique_ptr<SceneObject> SceneObject::Release() {
    auto *list = OwningList();
    if (list == nullptr)
        return nullptr;
    auto it = std::find_if(list->begin(), list->end(), [this](const auto &o) { return o.get() == this; });
    if (it == list->end())
        return nullptr;
    NoteHierarchyChange();
    std::unique_ptr<SceneObject> owned = std::move(*it);
    list->erase(it);
    // The ancestors lose this subtree's count while the parent link still exists; after the link
    // is cleared there would be no chain to walk.
    if (_parent != nullptr)
        _parent->AddCalled(-_calledBelow);
    _parent = nullptr;
    _transform.SetParentLink(nullptr);
    return owned;
}

SceneObject &SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
    SceneObject &adopted = *child;
    adopted._parent = this;
    adopted._transform.SetParentLink(&_transform);
    _children.push_back(std::move(child));
    AddCalled(adopted._calledBelow);
    NoteHierarchyChange();
    return adopted;
}

bool SceneObject::MoveTo(SceneObject *parent, Scene *scene) {
    if (parent == nullptr && scene == nullptr)
        return false;
    // From here until the push below, this local pointer alone keeps the object alive. Release
    // also notes the change on the old scene, as _scene is not switched yet; the call after
    // AttachToScene notes it on the new one.
    std::unique_ptr<SceneObject> owned = Release();
    if (!owned)
        return false;
    _parent = parent;
    _transform.SetParentLink(parent != nullptr ? &parent->_transform : nullptr);
    if (parent != nullptr) {
        parent->_children.push_back(std::move(owned));
        parent->AddCalled(_calledBelow);
    } else {
        scene->_roots.push_back(std::move(owned));
    }
    AttachToScene(scene);
    NoteHierarchyChange();
    return true;
}

void SceneObject::AddCalled(int delta) {
    // Starts with this object itself: adopting a child whose count is 3 adds 3 to the new parent
    // and to every ancestor above it.
    for (SceneObject *at = this; at != nullptr; at = at->_parent)
        at->_calledBelow += delta;
}

void SceneObject::NotifyRunning(void (Component::*hook)()) {
    // Hooks may add, remove or destroy anything, so walk a snapshot of handles.
    ObjectHandle self = Handle();
    const HandleSnapshot components(_components, [](const Component &c) { return c.IsActiveAndEnabled(); });
    for (ObjectHandle handle : components) {
        if (Object::Resolve(self) == nullptr)
            return;
        auto *component = static_cast<Component *>(Object::Resolve(handle));
        // An earlier hook may have removed or stopped a component that was running when the
        // snapshot was taken, so ownership and running state are checked again.
        if (component != nullptr && component->_owner == this && component->_isRunning)
            (component->*hook)();
    }
}

void SceneObject::NotifyMoved(ObjectHandle oldParent) {
    ObjectHandle self = Handle();
    NotifyRunning(&Component::OnParentChanged);
    if (auto *old = static_cast<SceneObject *>(Object::Resolve(oldParent)))
        old->NotifyRunning(&Component::OnChildrenChanged);
    // The hooks above may have destroyed this object or moved it again, so the new parent is read
    // only now, through the handle.
    auto *moved = static_cast<SceneObject *>(Object::Resolve(self));
    if (moved != nullptr && moved->_parent != nullptr)
        moved->_parent->NotifyRunning(&Component::OnChildrenChanged);
}

void SceneObject::NoteHierarchyChange() const {
    if (_scene != nullptr)
        ++_scene->Manager()._hierarchyVersion;
}

int SceneObject::SiblingIndexInScene() const {
    auto *list = OwningList();
    if (list == nullptr)
        return 0;
    // A linear search, as objects do not store their index. A detached root has no list and gives
    // 0.
    for (size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].get() == this)
            return static_cast<int>(i);
    }
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    auto *list = OwningList();
    if (list == nullptr)
        return;
    int from = SiblingIndexInScene();
    int last = static_cast<int>(list->size()) - 1;
    // A negative or too large index means the last place. The target is the final index, since the
    // object is erased before it is inserted: moving B to 2 in A, B, C, D leaves A, C, D, then
    // gives A, C, B, D.
    int to = index < 0 || index > last ? last : index;
    if (from == to)
        return;
    std::unique_ptr<SceneObject> owned = std::move((*list)[from]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(owned));
    NoteHierarchyChange();
    if (_parent != nullptr)
        _parent->NotifyRunning(&Component::OnChildrenChanged);
}

void SceneObject::RunDestroy() {
    if (_isDestroyRun)
        return;
    ObjectHandle self = Handle();
    // Handles are copied because the children's hooks may change _children during the walk; a
    // child destroyed meanwhile no longer resolves and is skipped.
    std::vector<ObjectHandle> children;
    for (const auto &c : _children)
        children.push_back(c->Handle());
    for (ObjectHandle handle : children) {
        if (auto *child = static_cast<SceneObject *>(Object::Resolve(handle)))
            child->RunDestroy();
        if (Object::Resolve(self) == nullptr)
            return;
    }
    std::vector<ObjectHandle> components;
    for (const auto &c : _components)
        components.push_back(c->Handle());
    for (ObjectHandle handle : components) {
        if (auto *component = static_cast<Component *>(Object::Resolve(handle)))
            component->RunDestroy();
        if (Object::Resolve(self) == nullptr)
            return;
    }
    // Set after the hooks of children and components, so IsLive can still hold while they run.
    // From here on a repeated call returns at the top, which keeps the destroyed event to a single
    // firing.
    _isDestroyRun = true;
    _destroyed.Invoke(*this);
    _destroyed.Clear();
    _lifetime.End();
}

} // namespace engine
