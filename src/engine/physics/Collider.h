#pragma once
// Collider components: a box (oriented with its transform), a sphere or a
// capsule on the object's layer, solid or a trigger. They live in their
// scene's PhysicsSystem while enabled on an active object.

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsSystem;
class TypeRegistry;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    glm::vec3 center{0.0f};

    // The shape in the object's local space.
    virtual ColliderShape Shape() const = 0;
    ColliderId Id() const { return _id; }

    // Registers the collider types and their content fields.
    static void RegisterTypes(TypeRegistry &registry);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    PhysicsSystem *_system = nullptr;
    ColliderId _id;
};

class BoxCollider final : public Collider {
public:
    glm::vec3 size{1.0f};
    ColliderShape Shape() const override { return ColliderShape::Box(size, center); }
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    ColliderShape Shape() const override { return ColliderShape::Sphere(radius, center); }
};

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1; // 0 x, 1 y, 2 z
    ColliderShape Shape() const override { return ColliderShape::Capsule(radius, height, direction, center); }
};

} // namespace engine
