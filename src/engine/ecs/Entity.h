#pragma once
// One entity of a context: a fixed number of component slots, each empty or
// holding a record. The context owns every entity and reuses destroyed ones,
// so anything kept past the current call is kept as an `EntityHandle`, which
// reads as none once its entity is destroyed, even after the object is reused.

#include "engine/ecs/EcsError.h"
#include "engine/ecs/IComponent.h"
#include "engine/kernel/ListenerList.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Entity;

// Told when an entity is destroyed, before its components are removed.
class IEntityDestroyListener {
public:
    virtual ~IEntityDestroyListener() = default;
    virtual void OnEntityDestroyed(Entity &entity) = 0;
};

namespace detail {

// The side of a context that its entities report to.
class IEntityOwner {
public:
    virtual ~IEntityOwner() = default;
    virtual void OnComponentAdded(Entity &entity, int index, IComponent *component) = 0;
    virtual void OnComponentRemoved(Entity &entity, int index, IComponent *previous) = 0;
    virtual void OnComponentReplaced(Entity &entity, int index, IComponent *previous, IComponent *next) = 0;
    virtual void OnEntityDestroyed(Entity &entity) = 0;
};

// Every record a context made, and the resting ones per component index.
struct RecordPools {
    std::vector<std::vector<IComponent *>> resting;
    std::vector<std::unique_ptr<IComponent>> made;
};

} // namespace detail

// A weak reference to one life of an entity. Valid only while the entity's
// context exists (contexts live for the process or the test that made them).
class EntityHandle {
public:
    EntityHandle() = default;

    // The entity while this life of it lasts, else nullptr.
    Entity *Get() const;
    bool IsEmpty() const { return _entity == nullptr; }
    // The creation index of the life this handle was taken from (-1 when empty).
    int CreationIndex() const { return _creationIndex; }

    bool operator==(const EntityHandle &) const = default;

private:
    friend class Entity;
    EntityHandle(Entity *entity, uint32_t generation, int creationIndex)
        : _entity(entity), _generation(generation), _creationIndex(creationIndex) {}

    Entity *_entity = nullptr;
    uint32_t _generation = 0;
    int _creationIndex = -1;
};

// A typed view of a handle.
template <class TEntity> class EntityRef {
public:
    EntityRef() = default;
    EntityRef(TEntity *entity);
    TEntity *Get() const { return static_cast<TEntity *>(_handle.Get()); }
    TEntity *operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return _handle.IsEmpty(); }
    void Reset() { _handle = {}; }
    const EntityHandle &Handle() const { return _handle; }

private:
    EntityHandle _handle;
};

class Entity {
public:
    Entity() = default;
    virtual ~Entity() = default;
    Entity(const Entity &) = delete;
    Entity &operator=(const Entity &) = delete;

    // Identity
    int CreationIndex() const { return _creationIndex; }
    // False once destroyed (until the context hands the object out again).
    bool IsEnabled() const { return _isEnabled; }
    EntityHandle Handle() const { return EntityHandle(const_cast<Entity *>(this), _generation, _creationIndex); }
    int TotalComponents() const { return static_cast<int>(_components.size()); }
    // Position of this object in its context's storage; stable across lives.
    uint32_t Slot() const { return _slot; }

    // Components. Misuse raises EcsError.
    bool HasComponent(int index) const;
    bool HasComponents(std::span<const int> indices) const;
    bool HasAnyComponent(std::span<const int> indices) const;
    int ComponentCount() const { return _componentCount; }
    // The record at `index`; raises when the entity lacks it.
    IComponent &GetComponent(int index) const;
    // Adds a record; raises when the entity has one at `index` or is destroyed.
    void AddComponent(int index, IComponent *component);
    // Removes the record (back to its pool); raises when missing or destroyed.
    void RemoveComponent(int index);
    // Replaces the record, or adds it when missing; raises when destroyed.
    void ReplaceComponent(int index, IComponent *component);
    void RemoveAllComponents();

    // A record for `index`: a resting one of that index when there is one,
    // otherwise a new T owned by the context.
    template <class T> T *CreateComponent(int index);
    // The resting records of `index`.
    std::vector<IComponent *> &GetComponentPool(int index) const;

    // Destruction: the listeners hear it first, then every component is
    // removed and the entity leaves the context. Raises when already destroyed.
    void Destroy();
    void SubscribeDestroy(IEntityDestroyListener &listener) { _destroyListeners.Add(&listener); }
    void UnsubscribeDestroy(IEntityDestroyListener &listener) { _destroyListeners.Remove(listener); }
    bool IsSubscribedToDestroy(const IEntityDestroyListener &listener) const {
        return _destroyListeners.Contains(listener);
    }

    // "Entity_<creation index>(<component names>)" for messages.
    std::string ToString() const;

protected:
    // The component names, when the context gave them (for messages).
    const std::vector<std::string> *ComponentNames() const { return _componentNames; }

private:
    template <class TEntity> friend class Context;
    friend class EntityHandle;

    void Setup(detail::IEntityOwner &owner, detail::RecordPools &pools, int totalComponents, uint32_t slot,
               const std::vector<std::string> *componentNames);
    void Reactivate(int creationIndex);
    // Ends this life: disabled, handles expire, listeners dropped.
    void Release();
    void CheckIndex(int index) const;
    void ReplaceInternal(int index, IComponent *replacement);
    std::string NameOf(int index) const;

    detail::IEntityOwner *_owner = nullptr;
    detail::RecordPools *_pools = nullptr;
    const std::vector<std::string> *_componentNames = nullptr;
    std::vector<IComponent *> _components;
    int _componentCount = 0;
    int _creationIndex = -1;
    uint32_t _generation = 0;
    uint32_t _slot = 0;
    bool _isEnabled = false;
    ListenerList<IEntityDestroyListener *> _destroyListeners;
};

template <class T> T *Entity::CreateComponent(int index) {
    CheckIndex(index);
    auto &pool = _pools->resting[static_cast<size_t>(index)];
    if (!pool.empty()) {
        IComponent *record = pool.back();
        pool.pop_back();
        return static_cast<T *>(record);
    }
    auto made = std::make_unique<T>();
    T *record = made.get();
    _pools->made.push_back(std::move(made));
    return record;
}

inline Entity *EntityHandle::Get() const {
    if (_entity == nullptr || !_entity->IsEnabled())
        return nullptr;
    return _entity->_generation == _generation ? _entity : nullptr;
}

template <class TEntity> EntityRef<TEntity>::EntityRef(TEntity *entity) {
    if (entity != nullptr)
        _handle = entity->Handle();
}

} // namespace engine
