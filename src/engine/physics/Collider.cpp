/*
 * Ties a collider's lifecycle to the physics system of its scene: enabling attaches it, disabling
 * calls Disable, and destruction detaches it, each of the last two only while `_system` is set.
 */
#include "engine/physics/Collider.h"

#include "engine/kernel/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// Covers a collider that still holds a system when it is deleted, whether or not OnDestroy ran.
Collider::~Collider() {
    if (_system != nullptr) {
        _system->Detach(*this);
    }
}

void Collider::OnEnable() {
    // A system already held is reused; only a collider without one looks it up through its scene's
    // manager.
    PhysicsSystem *system = _system != nullptr ? _system : PhysicsSystem::For(GameObject().Manager());
    if (system == nullptr) {
        Log::ErrorF("Collider", "{0}: no physics system serves this scene", Name());
        // `_system` is still null here, so the later callbacks do nothing and the next OnEnable
        // looks again.
        return;
    }
    system->Attach(*this);
}

void Collider::OnDisable() {
    if (_system != nullptr) {
        _system->Disable(*this);
    }
}

void Collider::OnDestroy() {
    if (_system != nullptr) {
        _system->Detach(*this);
    }
}

void Collider::RegisterTypes(TypeRegistry &registry) {
    registry.Type<Collider>("Collider").Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
    // The shapes list only their own fields; `isTrigger` and `center` are registered once, on the
    // base they name.
    registry.Type<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &BoxCollider::size);
    registry.Type<SphereCollider>("SphereCollider").Base<Collider>().Field("radius", &SphereCollider::radius);
    registry.Type<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

} // namespace engine
