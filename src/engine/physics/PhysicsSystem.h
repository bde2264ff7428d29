#pragma once
// The trigger physics of one scene manager: keeps the PhysicsWorld in step
// with the collider components, delivers their contacts to the object's
// ITriggerReceiver components, and answers queries with components.

#include "engine/physics/PhysicsWorld.h"

#include <map>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class Collider;
class SceneManager;

struct ColliderHit {
    Collider *collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

class PhysicsSystem {
public:
    // Serves the colliders of `scenes` until destroyed.
    explicit PhysicsSystem(SceneManager &scenes, float cellSize = 4.0f);
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem &) = delete;
    PhysicsSystem &operator=(const PhysicsSystem &) = delete;

    // The system serving a scene manager, nullptr when none does.
    static PhysicsSystem *For(const SceneManager *scenes);

    // Fixed step, after game code has moved the transforms: reads every
    // collider's pose, layer and shape, then finds and reports contacts.
    void FixedStep();

    std::optional<ColliderHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask mask,
                                       QueryTriggers triggers) const;
    // Colliders touching the sphere, in creation order; returns how many were written.
    size_t OverlapSphere(glm::vec3 centre, float radius, LayerMask mask, QueryTriggers triggers,
                         std::span<Collider *> out) const;

    PhysicsWorld &World() { return _world; }
    Collider *Find(ColliderId id) const;

private:
    friend class Collider;
    void Attach(Collider &collider);
    void Disable(Collider &collider);
    void Detach(Collider &collider);
    void Sync(Collider &collider);
    void Deliver(const ContactEvent &event);

    SceneManager &_scenes;
    PhysicsWorld _world;
    std::map<uint32_t, Collider *> _colliders;
    mutable std::vector<ColliderId> _scratch; // overlap results before they become components
};

} // namespace engine
