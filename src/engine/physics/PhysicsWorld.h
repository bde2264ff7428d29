#pragma once
// The trigger physics of a scene: colliders with poses and layers, pair
// tracking with enter and exit events in the fixed step, and ray and sphere
// overlap queries that allocate nothing.

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/ShapeTests.h"

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class PhysicsWorld {
public:
    using ContactCallback = std::function<void(const ContactEvent &)>;

    // `cellSize` is the edge of the broad-phase grid cells.
    explicit PhysicsWorld(float cellSize = 4.0f);

    // Colliders. Handles of destroyed colliders read as gone everywhere.
    ColliderId Create(const ColliderDesc &desc);
    void Destroy(ColliderId id);
    bool IsAlive(ColliderId id) const;
    size_t Count() const { return _colliders.size(); }

    void SetPose(ColliderId id, const Pose &pose);
    void SetShape(ColliderId id, const ColliderShape &shape);
    void SetLayer(ColliderId id, int layer);
    void SetTrigger(ColliderId id, bool isTrigger);
    // The four above at once, with a single bounds update.
    void SetPlacement(ColliderId id, const Pose &pose, const ColliderShape &shape, bool isTrigger, int layer);
    // Disabling ends the collider's contacts without exit events.
    void SetEnabled(ColliderId id, bool enabled);
    bool IsEnabled(ColliderId id) const;
    bool IsTrigger(ColliderId id) const;
    int LayerOf(ColliderId id) const;
    // Receives enter and exit events where this collider is `self`.
    void SetContactCallback(ColliderId id, ContactCallback callback);

    // Fixed step: finds the pairs touching a trigger and reports what changed,
    // pair by pair in creation order, to the older collider first.
    void Step();
    bool AreTouching(ColliderId a, ColliderId b) const;

    // Masks come from layer names (Layers::GetMask).
    // The nearest hit of a ray of `maxDistance` along `direction` (any length).
    std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask mask,
                                      QueryTriggers triggers) const;
    // Colliders touching the sphere, in creation order, written into `out`;
    // returns how many were written (at most out.size()).
    size_t OverlapSphere(glm::vec3 centre, float radius, LayerMask mask, QueryTriggers triggers,
                         std::span<ColliderId> out) const;

private:
    struct Collider {
        uint32_t id = 0;
        ColliderShape shape;
        Pose pose;
        int layer = 0;
        bool isTrigger = false;
        bool enabled = true;
        ContactCallback callback;
        // World-space shape, refreshed on every pose or shape change.
        bool isBox = false;
        WorldBox box;
        WorldCapsule capsule;
        Aabb bounds;
    };
    struct PairKey {
        uint32_t a = 0; // the older id
        uint32_t b = 0;
        friend auto operator<=>(const PairKey &, const PairKey &) = default;
    };
    struct CellEntry {
        uint64_t cell = 0;
        uint32_t index = 0;
        friend auto operator<=>(const CellEntry &, const CellEntry &) = default;
    };

    Collider *Find(ColliderId id);
    const Collider *Find(ColliderId id) const;
    void Refresh(Collider &collider);
    void DropPairsOf(uint32_t id);
    bool Touch(const Collider &a, const Collider &b) const;
    bool TouchSphere(const Collider &collider, const WorldCapsule &sphere) const;
    static bool Passes(const Collider &collider, LayerMask mask, QueryTriggers triggers);
    void GatherCandidates();
    void Deliver(const ContactEvent &event);

    float _cellSize;
    uint32_t _nextId = 1;
    std::vector<Collider> _colliders; // in creation order, so ordered by id
    std::vector<PairKey> _pairs;      // touching now, sorted
    // Scratch reused by every step.
    std::vector<CellEntry> _cells;
    std::vector<uint32_t> _large;
    std::vector<PairKey> _candidates; // pairs of indices into _colliders, sorted
    std::vector<PairKey> _current;
    std::vector<std::pair<PairKey, ContactKind>> _events;
    bool _isStepping = false;
};

} // namespace engine
