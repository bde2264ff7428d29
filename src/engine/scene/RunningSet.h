#pragma once
// The running components of one kind across a manager's scenes (enabled, on
// an object active in the hierarchy), kept by the components themselves:
// they join in OnEnable and leave in OnDisable. Systems that serve such
// components every frame read this set instead of walking the scenes.
//
// Entries are weak references, so a member destroyed without leaving reads
// as gone rather than dangling.

#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

namespace detail {
// Where a component stands in FindObjectsOfType order: its scene's load
// index, the sibling place of each object from the root down, then its
// place among the object's components. Keys compare lexicographically.
std::vector<uint32_t> SceneOrderKey(const SceneManager &scenes, const Component &component);
} // namespace detail

template <class T> class RunningSet final {
public:
    explicit RunningSet(SceneManager &scenes) : _scenes(scenes) {}

    static RunningSet &Of(const SceneManager &scenes) { return scenes.Extension<RunningSet<T>>(); }
    // For the members' own OnEnable and OnDisable; a component outside any scene is ignored.
    static void Join(T &member);
    static void Leave(T &member);

    // Live members, in no particular order.
    std::vector<T *> Members() const;
    // Live members in scene order, as FindObjectsOfType lists them; the
    // order is worked out again only after the membership or the hierarchy changed.
    std::vector<T *> InSceneOrder();
    // Changes with every join or leave (and Touch), for caches built on the set.
    uint64_t Version() const { return _version; }
    // Something besides joining and leaving changed what the members mean to their system.
    void Touch() { ++_version; }

private:
    static std::vector<T *> Live(const std::vector<ObjectRef<T>> &entries);

    SceneManager &_scenes;
    std::vector<ObjectRef<T>> _members;
    // Where each member stands in `_members`, by handle slot, so leaving is
    // one swap even when a level's worth of members goes at once. Indexed by
    // slot (kNone where none stands) so that a warm set joins without allocating.
    static constexpr size_t kNone = SIZE_MAX;
    std::vector<size_t> _positions;
    uint64_t _version = 0;
    std::vector<ObjectRef<T>> _ordered;
    uint64_t _orderedVersion = UINT64_MAX;
    uint64_t _orderedHierarchy = UINT64_MAX;
};

template <class T> void RunningSet<T>::Join(T &member) {
    SceneManager *scenes = member.GameObject().Manager();
    if (scenes == nullptr)
        return;
    RunningSet &set = Of(*scenes);
    ObjectHandle handle = static_cast<const Object &>(member).Handle();
    if (handle.index >= set._positions.size())
        set._positions.resize(handle.index + 1, kNone);
    size_t &at = set._positions[handle.index];
    if (at != kNone && set._members[at] == &member)
        return;
    if (at == kNone) {
        at = set._members.size();
        set._members.emplace_back(&member);
    } else {
        set._members[at] = ObjectRef<T>(&member); // the slot's earlier holder is gone
    }
    ++set._version;
}

template <class T> void RunningSet<T>::Leave(T &member) {
    SceneManager *scenes = member.GameObject().Manager();
    if (scenes == nullptr)
        return;
    RunningSet &set = Of(*scenes);
    const uint32_t index = static_cast<const Object &>(member).Handle().index;
    const size_t position = index < set._positions.size() ? set._positions[index] : kNone;
    if (position == kNone || set._members[position] != &member)
        return;
    set._positions[index] = kNone;
    if (position + 1 != set._members.size()) {
        set._members[position] = set._members.back();
        set._positions[set._members[position].Handle().index] = position;
    }
    set._members.pop_back();
    ++set._version;
}

template <class T> std::vector<T *> RunningSet<T>::Live(const std::vector<ObjectRef<T>> &entries) {
    std::vector<T *> live;
    live.reserve(entries.size());
    for (const ObjectRef<T> &entry : entries) {
        if (T *member = entry.Get())
            live.push_back(member);
    }
    return live;
}

template <class T> std::vector<T *> RunningSet<T>::Members() const {
    return Live(_members);
}

template <class T> std::vector<T *> RunningSet<T>::InSceneOrder() {
    if (_orderedVersion != _version || _orderedHierarchy != _scenes.HierarchyVersion()) {
        std::vector<std::pair<std::vector<uint32_t>, T *>> keyed;
        for (T *member : Members())
            keyed.emplace_back(detail::SceneOrderKey(_scenes, *member), member);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        _ordered.clear();
        for (const auto &[key, member] : keyed)
            _ordered.emplace_back(member);
        _orderedVersion = _version;
        _orderedHierarchy = _scenes.HierarchyVersion();
    }
    return Live(_ordered);
}

} // namespace engine
