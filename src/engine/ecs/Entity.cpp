/*
 * Keeps an entity's components as an array of record pointers, one slot per component index, and
 * reports changes to the owning context, which updates its groups. The array is altered before the
 * owner is told, so observers see the new state. Records that are removed or replaced go to a pool
 * shared through the context. Setup wires the owner and pools once per object, while Reactivate
 * and Release open and close each life of it.
 */
#include "engine/ecs/Entity.h"

#include <exception>

namespace engine {

// Only pointers to the owner, pools and names are kept, so these must outlive the entity.
void Entity::Setup(detail::IEntityOwner &owner, detail::RecordPools &pools, int totalComponents, uint32_t slot,
                   const std::vector<std::string> *componentNames) {
    _owner = &owner;
    _pools = &pools;
    _components.assign(static_cast<size_t>(totalComponents), nullptr);
    _slot = slot;
    _componentNames = componentNames;
}

void Entity::Reactivate(int creationIndex) {
    _creationIndex = creationIndex;
    _isEnabled = true;
}

// Component slots are not touched here, so the context calls RemoveAllComponents first. The new
// generation makes handles from the ended life stale.
void Entity::Release() {
    _isEnabled = false;
    // Skipping 0 keeps an empty handle from ever matching.
    if (++_generation == 0)
        _generation = 1;
    // Otherwise listeners of this life would also hear the end of the next one.
    _destroyListeners.Clear();
}

void Entity::CheckIndex(int index) const {
    if (index < 0 || index >= TotalComponents()) {
        throw EcsError("Component index " + std::to_string(index) + " is out of range for " + ToString());
    }
}

std::string Entity::NameOf(int index) const {
    // Without a name for the index, its number stands in, so error texts can be built even for a
    // bad index.
    if (_componentNames != nullptr && index >= 0 && static_cast<size_t>(index) < _componentNames->size()) {
        return (*_componentNames)[static_cast<size_t>(index)];
    }
    return std::to_string(index);
}

// An index out of range reads as absent instead of raising.
bool Entity::HasComponent(int index) const {
    return index >= 0 && index < TotalComponents() && _components[static_cast<size_t>(index)] != nullptr;
}

// An empty list gives true here, but false in HasAnyComponent.
bool Entity::HasComponents(std::span<const int> indices) const {
    for (int index : indices) {
        if (!HasComponent(index))
            return false;
    }
    return true;
}

bool Entity::HasAnyComponent(std::span<const int> indices) const {
    for (int index : indices) {
        if (HasComponent(index))
            return true;
    }
    return false;
}

IComponent &Entity::GetComponent(int index) const {
    if (!HasComponent(index)) {
        throw EcsError("Cannot get component '" + NameOf(index) + "' from " + ToString() + ": it does not exist");
    }
    return *_components[static_cast<size_t>(index)];
}

void Entity::AddComponent(int index, IComponent *component) {
    if (!_isEnabled)
        throw EcsError("Cannot add component '" + NameOf(index) + "' to destroyed " + ToString());
    CheckIndex(index);
    if (component == nullptr)
        throw EcsError("Cannot add an empty component '" + NameOf(index) + "' to " + ToString());
    if (HasComponent(index)) {
        throw EcsError("Cannot add component '" + NameOf(index) + "' to " + ToString() + ": it already exists");
    }
    _components[static_cast<size_t>(index)] = component;
    ++_componentCount;
    _owner->OnComponentAdded(*this, index, component);
}

void Entity::RemoveComponent(int index) {
    if (!_isEnabled)
        throw EcsError("Cannot remove component '" + NameOf(index) + "' from destroyed " + ToString());
    if (!HasComponent(index)) {
        throw EcsError("Cannot remove component '" + NameOf(index) + "' from " + ToString() + ": it does not exist");
    }
    ReplaceInternal(index, nullptr);
}

// A null component removes an existing one and does nothing when the slot is already empty.
void Entity::ReplaceComponent(int index, IComponent *component) {
    if (!_isEnabled)
        throw EcsError("Cannot replace component '" + NameOf(index) + "' on destroyed " + ToString());
    CheckIndex(index);
    if (HasComponent(index)) {
        ReplaceInternal(index, component);
    } else if (component != nullptr) {
        AddComponent(index, component);
    }
}

void Entity::ReplaceInternal(int index, IComponent *replacement) {
    IComponent *&slot = _components[static_cast<size_t>(index)];
    IComponent *previous = slot;
    // The same record put back, for instance after an edit in place, is still announced, but must
    // not be pooled because the entity goes on using it.
    if (replacement == previous) {
        _owner->OnComponentReplaced(*this, index, previous, replacement);
        return;
    }
    slot = replacement;
    if (replacement != nullptr) {
        _owner->OnComponentReplaced(*this, index, previous, replacement);
    } else {
        --_componentCount;
        _owner->OnComponentRemoved(*this, index, previous);
    }
    // Pooling waits until the owner has been told, so an observer that takes a record from the
    // pool meanwhile cannot get the one being reported.
    _pools->resting[static_cast<size_t>(index)].push_back(previous);
}

void Entity::RemoveAllComponents() {
    for (int index = 0; index < TotalComponents(); ++index) {
        // Checked at each step, since an observer of an earlier removal may have emptied later
        // slots.
        if (HasComponent(index))
            ReplaceInternal(index, nullptr);
    }
}

std::vector<IComponent *> &Entity::GetComponentPool(int index) const {
    CheckIndex(index);
    return _pools->resting[static_cast<size_t>(index)];
}

void Entity::Destroy() {
    if (!_isEnabled)
        throw EcsError("Cannot destroy " + ToString() + ": it is already destroyed");
    // A throwing listener must not leave the entity half destroyed: the
    // others still hear it, the entity still goes, then the error goes on.
    std::exception_ptr failure;
    // Listeners run before the owner, so the entity is still enabled and its components can still
    // be read.
    _destroyListeners.ForEach([&](IEntityDestroyListener &listener) {
        try {
            listener.OnEntityDestroyed(*this);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    });
    // The context strips the components, calls Release and queues the object for reuse, so from
    // here on it counts as destroyed.
    _owner->OnEntityDestroyed(*this);
    if (failure)
        std::rethrow_exception(failure);
}

// Creation index 3 with "Health" at index 0 and an unnamed component at index 2 gives
// "Entity_3(Health, 2)".
std::string Entity::ToString() const {
    std::string text = "Entity_" + std::to_string(_creationIndex) + "(";
    bool first = true;
    for (int index = 0; index < TotalComponents(); ++index) {
        if (!HasComponent(index))
            continue;
        if (!first)
            text += ", ";
        text += NameOf(index);
        first = false;
    }
    return text + ")";
}

} // namespace engine
