/*
 * Keeps the local placement as the source of truth and derives world matrices and rotations from
 * it through the parent chain. World setters convert their value into the parent's space and store
 * only the local result. Each change to the local values or the parent link calls MarkWorldStale,
 * and the cached getters rebuild on the next read. Changes to the hierarchy go through the owning
 * SceneObject, which gives access to the children, while the upward link is held here.
 */
#include "engine/scene/Transform.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

// Brings an angle into [0, 360): -90 becomes 270 and 725 becomes 5. fmod keeps the sign of its
// input, hence the added turn.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    // fmod of a tiny negative can land exactly on 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// A zero parent scale can't be divided out, so the local scale becomes 0 on that axis instead of
// infinity or NaN.
float SafeDivide(float value, float by) {
    return by == 0.0f ? 0.0f : value / by;
}

} // namespace

Transform &Transform::Root() {
    Transform *at = this;
    while (at->_parent != nullptr)
        at = at->_parent;
    return *at;
}

void Transform::SetParent(Transform *parent, bool worldPositionStays) {
    if (parent == _parent)
        return;
    // Going under a descendant would close a loop, and the parent walks in Root and IsChildOf
    // might never end. IsChildOf counts the object itself, so self-parenting is caught as well.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Log::ErrorF("Transform", "SetParent refused: \"{0}\" cannot go under its own descendant \"{1}\"", _owner.Name(),
                    parent->_owner.Name());
        return;
    }
    // The world placement and the old parent's handle are read before MoveTo, because they depend
    // on the parent link that the move replaces.
    glm::vec3 worldPosition = Position();
    glm::quat worldRotation = Rotation();
    glm::vec3 worldScale = LossyScale();
    ObjectHandle oldParent = _parent != nullptr ? _parent->_owner.Handle() : ObjectHandle{};
    SceneObject *parentObject = parent != nullptr ? &parent->_owner : nullptr;
    if (!_owner.MoveTo(parentObject, parentObject != nullptr ? parentObject->GetScene() : _owner.GetScene())) {
        Log::ErrorF("Transform", "SetParent refused: \"{0}\" has no owner to move it", _owner.Name());
        return;
    }
    // The setters below work against the new parent. World scale 2 under a parent of scale 4 is
    // stored as local 0.5.
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        glm::vec3 parentScale = _parent != nullptr ? _parent->LossyScale() : glm::vec3(1.0f);
        SetLocalScale({SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)});
    }
    // The object is looked up again by handle after RefreshActivation, so the code doesn't rely on
    // it surviving that call. Touch no member past that point.
    ObjectHandle self = _owner.Handle();
    _owner.RefreshActivation();
    if (auto *moved = static_cast<SceneObject *>(Object::Resolve(self)))
        moved->NotifyMoved(oldParent);
}

int Transform::ChildCount() const {
    return static_cast<int>(_owner.ChildCount());
}

Transform &Transform::GetChild(int index) const {
    return _owner.ChildAt(static_cast<size_t>(index)).GetTransform();
}

int Transform::SiblingIndex() const {
    return _owner.SiblingIndexInScene();
}

void Transform::SetSiblingIndex(int index) {
    _owner.SetSiblingIndex(index);
}

void Transform::SetAsLastSibling() {
    _owner.SetSiblingIndex(-1);
}

bool Transform::IsChildOf(const Transform &ancestor) const {
    for (const Transform *at = this; at != nullptr; at = at->_parent) {
        if (at == &ancestor)
            return true;
    }
    return false;
}

Transform *Transform::Find(std::string_view path) const {
    SceneObject *found = _owner.FindChild(path);
    return found != nullptr ? &found->GetTransform() : nullptr;
}

void Transform::SetLocalRotation(const glm::quat &value) {
    _localRotation = glm::normalize(value);
    MarkWorldStale();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(_localRotation);
}

void Transform::SetLocalEulerAngles(const glm::vec3 &degrees) {
    _localRotation = EulerToQuat(degrees);
    MarkWorldStale();
}

glm::vec3 Transform::Position() const {
    if (_parent == nullptr)
        return _localPosition;
    return glm::vec3(_parent->CachedLocalToWorld() * glm::vec4(_localPosition, 1.0f));
}

void Transform::SetPosition(const glm::vec3 &value) {
    _localPosition = _parent == nullptr ? value : _parent->InverseTransformPoint(value);
    MarkWorldStale();
}

glm::quat Transform::Rotation() const {
    return CachedRotation();
}

void Transform::SetRotation(const glm::quat &value) {
    glm::quat world = glm::normalize(value);
    // World rotation is parent * local, so the local part is inverse(parent) * world. Normalizing
    // keeps rounding errors from building up.
    _localRotation = _parent == nullptr ? world : glm::normalize(glm::inverse(_parent->Rotation()) * world);
    MarkWorldStale();
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}

void Transform::SetEulerAngles(const glm::vec3 &degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::LossyScale() const {
    if (_parent == nullptr)
        return _localScale;
    return _parent->LossyScale() * _localScale;
}

glm::vec3 Transform::Forward() const {
    return Rotation() * kForward;
}
glm::vec3 Transform::Up() const {
    return Rotation() * kUp;
}
glm::vec3 Transform::Right() const {
    return Rotation() * kRight;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    return CachedLocalToWorld();
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return CachedWorldToLocal();
}

glm::vec3 Transform::TransformPoint(const glm::vec3 &local) const {
    return glm::vec3(CachedLocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3 &world) const {
    return glm::vec3(CachedWorldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3 &local) const {
    return Rotation() * local;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3 &world) const {
    return glm::inverse(Rotation()) * world;
}

glm::vec3 Transform::TransformVector(const glm::vec3 &local) const {
    // w = 0 leaves out the matrix's translation, whereas TransformPoint uses w = 1 to include it.
    return glm::vec3(CachedLocalToWorld() * glm::vec4(local, 0.0f));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3 &world) const {
    return glm::vec3(CachedWorldToLocal() * glm::vec4(world, 0.0f));
}

// ---- cached world placement ----

void Transform::SetParentLink(Transform *parent) {
    _parent = parent;
    MarkWorldStale();
}

void Transform::MarkWorldStale() {
    // Filling a child's cache fills the same one in its parent, so an object with neither flag has
    // no filled cache below it and the walk can stop. _hasWorldToLocal needs no test, as it is set
    // only after CachedLocalToWorld has filled its own.
    if (!_hasLocalToWorld && !_hasRotation)
        return;
    _hasLocalToWorld = false;
    _hasWorldToLocal = false;
    _hasRotation = false;
    for (size_t i = 0; i < _owner.ChildCount(); ++i)
        _owner.ChildAt(i).GetTransform().MarkWorldStale();
}

const glm::mat4 &Transform::CachedLocalToWorld() const {
    if (!_hasLocalToWorld) {
        // Scale acts first, then rotation, then translation. The parent's matrix goes on the left
        // so that it acts last.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(glm::mat4(1.0f), _localScale);
        _localToWorld = _parent == nullptr ? local : _parent->CachedLocalToWorld() * local;
        _hasLocalToWorld = true;
    }
    return _localToWorld;
}

const glm::mat4 &Transform::CachedWorldToLocal() const {
    if (!_hasWorldToLocal) {
        _worldToLocal = glm::inverse(CachedLocalToWorld());
        _hasWorldToLocal = true;
    }
    return _worldToLocal;
}

const glm::quat &Transform::CachedRotation() const {
    if (!_hasRotation) {
        _rotation = _parent == nullptr ? _localRotation : glm::normalize(_parent->CachedRotation() * _localRotation);
        _hasRotation = true;
    }
    return _rotation;
}

glm::quat Transform::EulerToQuat(const glm::vec3 &degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, kRight);
    glm::quat qy = glm::angleAxis(r.y, kUp);
    glm::quat qz = glm::angleAxis(r.z, kForward);
    // The rightmost factor acts first, giving Z, X, Y. QuatToEuler assumes this same product, so
    // the two must change together.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::QuatToEuler(const glm::quat &rotation) {
    // For R = Ry * Rx * Rz: R(1,2) = -sin x, R(0,2)/R(2,2) gives y, R(1,0)/R(1,1) gives z.
    // glm matrices are column-major: m[column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push the element just past 1, where asin gives NaN. x comes out between -90 and
    // 90, so -30 is returned as 330.
    float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    // Near x = 90 or -90 both arguments of each atan2 approach 0, and the angles would be mostly
    // rounding noise.
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: only y + z or y - z is defined; put it all in y.
        y = std::atan2(-m[0][2], m[0][0]);
        // For example (90, 30, 10) comes back as about (90, 20, 0): y - z is kept, and the
        // rotation is the same.
        z = 0.0f;
    }
    glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    return {Wrap360(degrees.x), Wrap360(degrees.y), Wrap360(degrees.z)};
}

} // namespace engine
