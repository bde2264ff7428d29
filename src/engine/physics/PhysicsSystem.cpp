/*
 * Mirrors collider components into a physics world and turns the world's ids back into components
 * for contacts and queries. Attach creates the world collider and files the component under its
 * id; that map holds borrowed pointers, so a component must be detached before it dies. A fixed
 * step first copies transforms, shapes and layers of the enabled colliders into the world, then
 * steps it, and the world calls back into Deliver for each contact change. Deliver may run game
 * code that destroys colliders, so it trusts ids rather than pointers between calls.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/Collider.h"
#include "engine/physics/ITriggerReceiver.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// Function-local so that the list exists by the first use, whatever the order of static
// initialisation. It holds plain pointers, which the destructor of each system takes out again.
std::vector<std::pair<const SceneManager *, PhysicsSystem *>> &Bindings() {
    static std::vector<std::pair<const SceneManager *, PhysicsSystem *>> bindings;
    return bindings;
}

Pose PoseOf(const Collider &collider) {
    const Transform &transform = collider.GameObject().GetTransform();
    return Pose{transform.Position(), transform.Rotation(), transform.LossyScale()};
}

} // namespace

PhysicsSystem::PhysicsSystem(SceneManager &scenes, float cellSize) : _scenes(scenes), _world(cellSize) {
    Bindings().emplace_back(&scenes, this);
}

PhysicsSystem::~PhysicsSystem() {
    // Components can outlive the system. Clearing both fields leaves no dangling pointer, and no
    // id that another system's world could mistake for one of its own.
    for (auto &[id, collider] : _colliders) {
        collider->_system = nullptr;
        collider->_id = ColliderId{};
    }
    std::erase_if(Bindings(), [this](const auto &binding) { return binding.second == this; });
}

PhysicsSystem *PhysicsSystem::For(const SceneManager *scenes) {
    // Searched from the back, so when two systems serve the same manager the newest answers, and
    // the older one takes over again once the newest is destroyed.
    for (auto it = Bindings().rbegin(); it != Bindings().rend(); ++it) {
        if (it->first == scenes) {
            return it->second;
        }
    }
    return nullptr;
}

void PhysicsSystem::Attach(Collider &collider) {
    collider._system = this;
    // An invalid id means the collider is new to the world. A valid one means it was only
    // disabled, so its world entry and callback are still there to reuse.
    if (!collider._id.IsValid()) {
        ColliderDesc desc;
        desc.shape = collider.Shape();
        desc.pose = PoseOf(collider);
        desc.layer = collider.GameObject().Layer();
        desc.isTrigger = collider.isTrigger;
        collider._id = _world.Create(desc);
        _colliders[collider._id.value] = &collider;
        _world.SetContactCallback(collider._id, [this](const ContactEvent &event) { Deliver(event); });
        return;
    }
    // FixedStep skips disabled colliders, so the stored placement may be stale; it is refreshed
    // before the collider takes part again.
    Sync(collider);
    _world.SetEnabled(collider._id, true);
}

void PhysicsSystem::Disable(Collider &collider) {
    _world.SetEnabled(collider._id, false);
}

void PhysicsSystem::Detach(Collider &collider) {
    if (collider._id.IsValid()) {
        _world.Destroy(collider._id);
        _colliders.erase(collider._id.value);
    }
    collider._id = ColliderId{};
    collider._system = nullptr;
}

void PhysicsSystem::Sync(Collider &collider) {
    _world.SetPlacement(collider._id, PoseOf(collider), collider.Shape(), collider.isTrigger,
                        collider.GameObject().Layer());
}

void PhysicsSystem::FixedStep() {
    for (auto &[id, collider] : _colliders) {
        if (_world.IsEnabled(collider->_id)) {
            Sync(*collider);
        }
    }
    // Runs after the loop has ended, because contact callbacks may attach or detach colliders and
    // so change the map being iterated. It also means contacts are judged with all enabled
    // colliders at their new places.
    _world.Step();
}

Collider *PhysicsSystem::Find(ColliderId id) const {
    auto it = _colliders.find(id.value);
    return it != _colliders.end() ? it->second : nullptr;
}

void PhysicsSystem::Deliver(const ContactEvent &event) {
    Collider *self = Find(event.self);
    if (self == nullptr) {
        return;
    }
    const Collider *first = Find(event.other);
    if (first == nullptr || &first->GameObject() == &self->GameObject()) {
        return; // an object's own colliders never trigger each other
    }
    // Receivers may add or remove components, so the loop goes by index and reads the count again
    // on each pass instead of holding iterators.
    for (size_t i = 0;; ++i) {
        // Every call may destroy either side, even the receiving object at
        // once: look both up again before touching the object.
        Collider *other = Find(event.other);
        if (other == nullptr || Find(event.self) != self) {
            return;
        }
        SceneObject &object = self->GameObject();
        if (i >= object.ComponentCount()) {
            return;
        }
        Component &component = object.ComponentAt(i);
        auto *receiver = dynamic_cast<ITriggerReceiver *>(&component);
        if (receiver == nullptr || !component.IsActiveAndEnabled()) {
            continue;
        }
        if (event.kind == ContactKind::Enter) {
            receiver->OnTriggerEnter(*other);
        } else {
            receiver->OnTriggerExit(*other);
        }
    }
}

std::optional<ColliderHit> PhysicsSystem::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                  LayerMask mask, QueryTriggers triggers) const {
    std::optional<RaycastHit> hit = _world.Raycast(origin, direction, maxDistance, mask, triggers);
    if (!hit) {
        return std::nullopt;
    }
    return ColliderHit{Find(hit->collider), hit->point, hit->normal, hit->distance};
}

size_t PhysicsSystem::OverlapSphere(glm::vec3 centre, float radius, LayerMask mask, QueryTriggers triggers,
                                    std::span<Collider *> out) const {
    // The buffer only grows, so repeated queries stop allocating. It can be longer than the
    // output, which is why the span passed on is cut to out.size().
    if (_scratch.size() < out.size()) {
        _scratch.resize(out.size());
    }
    size_t count = _world.OverlapSphere(centre, radius, mask, triggers, std::span(_scratch.data(), out.size()));
    for (size_t i = 0; i < count; ++i) {
        out[i] = Find(_scratch[i]);
    }
    return count;
}

} // namespace engine
