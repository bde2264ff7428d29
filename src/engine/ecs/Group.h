#pragma once
// The entities of a context that a matcher accepts, kept current by the
// context on every add, replace and remove instead of being searched for.

#include "engine/ecs/Entity.h"
#include "engine/ecs/Matcher.h"
#include "engine/kernel/ListenerList.h"

#include <cstdint>
#include <vector>

namespace engine {

template <class TEntity> class Group;

// Hears a group's membership changes (collectors use it).
template <class TEntity> class IGroupObserver {
public:
    virtual ~IGroupObserver() = default;
    virtual void OnEntityAdded(Group<TEntity> &group, TEntity &entity, int index, IComponent *component) = 0;
    virtual void OnEntityRemoved(Group<TEntity> &group, TEntity &entity, int index, IComponent *component) = 0;
};

template <class TEntity> class Group {
public:
    explicit Group(Matcher matcher) : _matcher(std::move(matcher)) {}
    Group(const Group &) = delete;
    Group &operator=(const Group &) = delete;

    const Matcher &GetMatcher() const { return _matcher; }
    size_t Count() const { return _members.size(); }
    bool ContainsEntity(const TEntity &entity) const {
        uint32_t slot = entity.Slot();
        return slot < _positions.size() && _positions[slot] >= 0 &&
               _members[static_cast<size_t>(_positions[slot])] == &entity;
    }

    // The group's own array, rebuilt on the first read after a change. It
    // stays as it is while the group changes, until the next read: a caller
    // that may change the group and read it again while walking it walks a
    // copy (the overload below) instead.
    const std::vector<TEntity *> &GetEntities() {
        if (!_isCacheValid) {
            _cache.assign(_members.begin(), _members.end());
            _isCacheValid = true;
        }
        return _cache;
    }
    // Copies the entities into `buffer`, which is cleared first.
    void GetEntities(std::vector<TEntity *> &buffer) const {
        buffer.clear();
        buffer.insert(buffer.end(), _members.begin(), _members.end());
    }
    // The one entity, nullptr when empty; raises when there are more.
    TEntity *GetSingleEntity() const {
        if (_members.empty())
            return nullptr;
        if (_members.size() > 1)
            throw EcsError("Group " + _matcher.ToString() + " holds more than one entity");
        return _members.front();
    }

    void AddObserver(IGroupObserver<TEntity> &observer) { _observers.Add(&observer); }
    void RemoveObserver(IGroupObserver<TEntity> &observer) { _observers.Remove(observer); }

    // Context side: brings the entity's membership in line with the matcher.
    void HandleEntitySilently(TEntity &entity) {
        if (_matcher.Matches(entity))
            Insert(entity);
        else
            Erase(entity);
    }
    void HandleEntity(TEntity &entity, int index, IComponent *component) {
        if (_matcher.Matches(entity)) {
            if (Insert(entity)) {
                _observers.ForEach(
                    [&](IGroupObserver<TEntity> &o) { o.OnEntityAdded(*this, entity, index, component); });
            }
        } else if (Erase(entity)) {
            _observers.ForEach([&](IGroupObserver<TEntity> &o) { o.OnEntityRemoved(*this, entity, index, component); });
        }
    }
    // A replaced record reads as removed, then added.
    void UpdateEntity(TEntity &entity, int index, IComponent *previous, IComponent *next) {
        if (!ContainsEntity(entity))
            return;
        _observers.ForEach([&](IGroupObserver<TEntity> &o) { o.OnEntityRemoved(*this, entity, index, previous); });
        _observers.ForEach([&](IGroupObserver<TEntity> &o) { o.OnEntityAdded(*this, entity, index, next); });
    }
    // Context side: the entity is leaving the context; no events.
    void RemoveSilently(TEntity &entity) { Erase(entity); }

private:
    bool Insert(TEntity &entity) {
        if (ContainsEntity(entity))
            return false;
        uint32_t slot = entity.Slot();
        if (slot >= _positions.size())
            _positions.resize(slot + 1u, -1);
        _positions[slot] = static_cast<int32_t>(_members.size());
        _members.push_back(&entity);
        _isCacheValid = false;
        return true;
    }
    bool Erase(TEntity &entity) {
        if (!ContainsEntity(entity))
            return false;
        uint32_t slot = entity.Slot();
        auto at = static_cast<size_t>(_positions[slot]);
        TEntity *last = _members.back();
        _members[at] = last;
        _positions[last->Slot()] = static_cast<int32_t>(at);
        _members.pop_back();
        _positions[slot] = -1;
        _isCacheValid = false;
        return true;
    }

    Matcher _matcher;
    std::vector<TEntity *> _members;
    std::vector<int32_t> _positions; // by entity slot; -1 when absent
    std::vector<TEntity *> _cache;
    bool _isCacheValid = false;
    ListenerList<IGroupObserver<TEntity> *> _observers;
};

} // namespace engine
