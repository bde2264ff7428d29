#pragma once
// The placement of a scene object: local position, rotation and scale under
// an optional parent, with the hierarchy (ordered children, sibling index)
// and conversions between local and world space. Axes follow the usual game
// convention: +X right, +Y up, +Z forward; Euler angles are degrees applied
// Z, then X, then Y.

#include "engine/scene/Object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>

namespace engine {

class SceneObject;

class Transform final : public Object {
public:
    SceneObject &GameObject() const { return _owner; }

    // Hierarchy
    Transform *Parent() const { return _parent; }
    Transform &Root();
    // Moves under `parent` (nullptr: a root of the object's scene). With
    // `worldPositionStays` the world placement is kept, else the local one.
    // Refused with a log line when `parent` is this object or below it.
    void SetParent(Transform *parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform &GetChild(int index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform &ancestor) const; // true for itself too
    // A descendant by child name or "A/B" path of names; nullptr when absent.
    Transform *Find(std::string_view path) const;

    // Local placement (relative to the parent)
    const glm::vec3 &LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3 &value) {
        _localPosition = value;
        MarkWorldStale();
    }
    const glm::quat &LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat &value);
    const glm::vec3 &LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3 &value) {
        _localScale = value;
        MarkWorldStale();
    }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3 &degrees);

    // World placement
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3 &value);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat &value);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3 &degrees);
    // World scale, ignoring skew from rotated non-uniform parents.
    glm::vec3 LossyScale() const;
    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;

    // Conversions
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3 &local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3 &world) const;
    // Rotation only.
    glm::vec3 TransformDirection(const glm::vec3 &local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3 &world) const;
    // Rotation and scale, no translation.
    glm::vec3 TransformVector(const glm::vec3 &local) const;
    glm::vec3 InverseTransformVector(const glm::vec3 &world) const;

    // Euler helpers in the same convention.
    static glm::quat EulerToQuat(const glm::vec3 &degrees);
    static glm::vec3 QuatToEuler(const glm::quat &rotation); // each in [0, 360)

private:
    friend class SceneObject;
    explicit Transform(SceneObject &owner) : _owner(owner) {}

    // The owner moved this object under another parent.
    void SetParentLink(Transform *parent);
    // Drops the cached world placement of this object and everything below it.
    void MarkWorldStale();
    const glm::mat4 &CachedLocalToWorld() const;
    const glm::mat4 &CachedWorldToLocal() const;
    const glm::quat &CachedRotation() const;

    SceneObject &_owner;
    Transform *_parent = nullptr;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    // World placement computed on demand and kept until this object or one
    // above it changes. A stale object has only stale objects below it, so
    // marking stops where it finds one.
    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::mat4 _worldToLocal{1.0f};
    mutable glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool _hasLocalToWorld = false;
    mutable bool _hasWorldToLocal = false; // only while _hasLocalToWorld
    mutable bool _hasRotation = false;
};

} // namespace engine
