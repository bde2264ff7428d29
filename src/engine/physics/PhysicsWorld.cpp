/*
 * Keeps colliders with a cached world-space shape and reports which pairs began or stopped
 * touching between steps. Setters that change pose or shape rebuild the cache through Refresh, so
 * the tests never work from local shapes. Step collects candidate pairs from a grid, confirms them
 * with exact tests, compares the sorted result with the previous one and delivers the differences.
 * Ids only grow and removal keeps order, so the collider list stays sorted by id; lookups, pair
 * order and event order all depend on that. Ray and sphere queries scan the list directly and use
 * the layers, which pair finding ignores.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/kernel/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Colliders spanning more cells than this are tested against all others.
constexpr int64_t kMaxCellsPerCollider = 64;

bool IsFinite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Packs three cell coordinates into 21 bits each. The offset maps -1048576..1048575 to 0..2097151,
// so -1 becomes 1048575 and 0 becomes 1048576. Coordinates beyond that wrap and may share a key
// with a distant cell, which only adds candidates that the exact test rejects.
uint64_t CellKey(int64_t x, int64_t y, int64_t z) {
    auto part = [](int64_t v) { return static_cast<uint64_t>(v + (1 << 20)) & 0x1fffffu; };
    return (part(x) << 42) | (part(y) << 21) | part(z);
}

// On false the callers keep the pose the collider already has.
bool IsFinitePose(const Pose &pose) {
    if (!IsFinite(pose.position) || !IsFinite(pose.scale)) {
        Log::Error("PhysicsWorld", "non-finite pose ignored");
        return false;
    }
    return true;
}

} // namespace

ColliderShape ColliderShape::Box(glm::vec3 size, glm::vec3 center) {
    ColliderShape shape;
    shape.kind = ColliderShapeKind::Box;
    shape.size = size;
    shape.center = center;
    return shape;
}

ColliderShape ColliderShape::Sphere(float radius, glm::vec3 center) {
    ColliderShape shape;
    shape.kind = ColliderShapeKind::Sphere;
    shape.radius = radius;
    shape.center = center;
    return shape;
}

ColliderShape ColliderShape::Capsule(float radius, float height, int direction, glm::vec3 center) {
    ColliderShape shape;
    shape.kind = ColliderShapeKind::Capsule;
    shape.radius = radius;
    shape.height = height;
    shape.direction = std::clamp(direction, 0, 2);
    shape.center = center;
    return shape;
}

// The grid divides by the cell size, so zero, negative and NaN values fall back to 4; NaN fails
// the comparison too.
PhysicsWorld::PhysicsWorld(float cellSize) : _cellSize(cellSize > 0.0f ? cellSize : 4.0f) {}

ColliderId PhysicsWorld::Create(const ColliderDesc &desc) {
    Collider collider;
    // The rising id together with push_back keeps the list sorted, which the binary searches in
    // Find and Destroy need.
    collider.id = _nextId++;
    collider.shape = desc.shape;
    collider.pose = desc.pose;
    collider.layer = desc.layer;
    collider.isTrigger = desc.isTrigger;
    collider.enabled = desc.enabled;
    Refresh(collider);
    _colliders.push_back(std::move(collider));
    return ColliderId{_colliders.back().id};
}

void PhysicsWorld::Destroy(ColliderId id) {
    auto it = std::lower_bound(_colliders.begin(), _colliders.end(), id.value,
                               [](const Collider &c, uint32_t value) { return c.id < value; });
    if (it == _colliders.end() || it->id != id.value) {
        return;
    }
    // No exit event is sent. Without this, AreTouching would go on reporting the destroyed
    // collider until the next step.
    DropPairsOf(id.value);
    _colliders.erase(it);
}

bool PhysicsWorld::IsAlive(ColliderId id) const {
    return Find(id) != nullptr;
}

PhysicsWorld::Collider *PhysicsWorld::Find(ColliderId id) {
    return const_cast<Collider *>(static_cast<const PhysicsWorld *>(this)->Find(id));
}

const PhysicsWorld::Collider *PhysicsWorld::Find(ColliderId id) const {
    auto it = std::lower_bound(_colliders.begin(), _colliders.end(), id.value,
                               [](const Collider &c, uint32_t value) { return c.id < value; });
    return it != _colliders.end() && it->id == id.value ? &*it : nullptr;
}

void PhysicsWorld::SetPose(ColliderId id, const Pose &pose) {
    Collider *collider = Find(id);
    if (collider == nullptr || !IsFinitePose(pose)) {
        return;
    }
    collider->pose = pose;
    Refresh(*collider);
}

void PhysicsWorld::SetPlacement(ColliderId id, const Pose &pose, const ColliderShape &shape, bool isTrigger,
                                int layer) {
    Collider *collider = Find(id);
    if (collider == nullptr) {
        return;
    }
    // A non-finite pose is refused alone: the rest still applies.
    if (IsFinitePose(pose)) {
        collider->pose = pose;
    }
    collider->shape = shape;
    collider->isTrigger = isTrigger;
    collider->layer = layer;
    Refresh(*collider);
}

void PhysicsWorld::SetShape(ColliderId id, const ColliderShape &shape) {
    if (Collider *collider = Find(id)) {
        collider->shape = shape;
        Refresh(*collider);
    }
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    if (Collider *collider = Find(id)) {
        collider->layer = layer;
    }
}

void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
    if (Collider *collider = Find(id)) {
        collider->isTrigger = isTrigger;
    }
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    Collider *collider = Find(id);
    // Leaving early when nothing changes keeps a repeated enable or disable free of side effects.
    if (collider == nullptr || collider->enabled == enabled) {
        return;
    }
    collider->enabled = enabled;
    if (!enabled) {
        // Forgetting the pairs also means that a collider enabled again while still touching gets
        // a new enter event in the next step.
        DropPairsOf(id.value);
    }
}

bool PhysicsWorld::IsEnabled(ColliderId id) const {
    const Collider *collider = Find(id);
    return collider != nullptr && collider->enabled;
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const Collider *collider = Find(id);
    return collider != nullptr && collider->isTrigger;
}

int PhysicsWorld::LayerOf(ColliderId id) const {
    const Collider *collider = Find(id);
    // -1 stands for a handle whose collider is gone.
    return collider != nullptr ? collider->layer : -1;
}

void PhysicsWorld::SetContactCallback(ColliderId id, ContactCallback callback) {
    if (Collider *collider = Find(id)) {
        collider->callback = std::move(callback);
    }
}

void PhysicsWorld::Refresh(Collider &collider) {
    const ColliderShape &shape = collider.shape;
    const Pose &pose = collider.pose;
    glm::mat3 rotation = glm::mat3_cast(glm::normalize(pose.rotation));
    // Sizes use the absolute scale, so mirrored objects keep positive extents, while the centre
    // offset below uses the signed scale and is mirrored with the object.
    glm::vec3 scale = glm::abs(pose.scale);
    glm::vec3 centre = pose.position + rotation * (shape.center * pose.scale);
    collider.isBox = shape.kind == ColliderShapeKind::Box;
    if (collider.isBox) {
        collider.box.center = centre;
        for (int i = 0; i < 3; ++i) {
            collider.box.axis[i] = rotation[i];
        }
        collider.box.half = glm::abs(shape.size) * scale * 0.5f;
        collider.bounds = BoundsOf(collider.box);
        return;
    }
    if (shape.kind == ColliderShapeKind::Sphere) {
        // A sphere is a capsule whose two ends coincide, so it shares the capsule tests. It cannot
        // become an ellipsoid: the largest scale axis sets the radius.
        collider.capsule = {centre, centre, std::abs(shape.radius) * std::max({scale.x, scale.y, scale.z})};
    } else {
        int axis = shape.direction;
        // The radius follows the larger of the two scales across the axis, and the height follows
        // the scale along it. With radius 0.5, height 2, direction 1 and scale (1, 3, 2), the
        // radius is 0.5 * 2 = 1 and the half segment 2 * 3 * 0.5 - 1 = 2. A height too short for
        // its caps clamps to 0 and gives a sphere.
        float radiusScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        float radius = std::abs(shape.radius) * radiusScale;
        float halfSegment = std::max(0.0f, std::abs(shape.height) * scale[axis] * 0.5f - radius);
        glm::vec3 along = rotation[axis] * halfSegment;
        collider.capsule = {centre - along, centre + along, radius};
    }
    collider.bounds = BoundsOf(collider.capsule);
}

void PhysicsWorld::DropPairsOf(uint32_t id) {
    std::erase_if(_pairs, [id](const PairKey &pair) { return pair.a == id || pair.b == id; });
}

bool PhysicsWorld::Touch(const Collider &a, const Collider &b) const {
    // The bounds check is cheap and rejects most of what a shared cell brings in before the shape
    // tests run.
    if (!a.bounds.Overlaps(b.bounds)) {
        return false;
    }
    if (a.isBox && b.isBox) {
        return Overlap(a.box, b.box);
    }
    if (a.isBox) {
        return Overlap(b.capsule, a.box);
    }
    if (b.isBox) {
        return Overlap(a.capsule, b.box);
    }
    return Overlap(a.capsule, b.capsule);
}

bool PhysicsWorld::TouchSphere(const Collider &collider, const WorldCapsule &sphere) const {
    if (!collider.bounds.Overlaps(BoundsOf(sphere))) {
        return false;
    }
    return collider.isBox ? Overlap(sphere, collider.box) : Overlap(sphere, collider.capsule);
}

bool PhysicsWorld::Passes(const Collider &collider, LayerMask mask, QueryTriggers triggers) {
    return collider.enabled && mask.Contains(collider.layer) &&
           (triggers == QueryTriggers::Collide || !collider.isTrigger);
}

// Fills _candidates with index pairs that might touch. Indices stay valid through the narrow tests
// in Step, since no callback runs until those are done.
void PhysicsWorld::GatherCandidates() {
    _cells.clear();
    _large.clear();
    _candidates.clear();
    for (uint32_t i = 0; i < _colliders.size(); ++i) {
        const Collider &collider = _colliders[i];
        if (!collider.enabled) {
            continue;
        }
        // Floor rather than truncation, so cells have equal size on both sides of zero: with cell
        // size 4, -1 falls in cell -1 and 1 in cell 0.
        glm::vec3 lo = glm::floor(collider.bounds.min / _cellSize);
        glm::vec3 hi = glm::floor(collider.bounds.max / _cellSize);
        auto x0 = static_cast<int64_t>(lo.x), y0 = static_cast<int64_t>(lo.y), z0 = static_cast<int64_t>(lo.z);
        auto x1 = static_cast<int64_t>(hi.x), y1 = static_cast<int64_t>(hi.y), z1 = static_cast<int64_t>(hi.z);
        // With cell size 4, bounds from 0 to 10 on each axis cover cells 0..2, which is 27 cells
        // and goes into the grid. Bounds from 0 to 16 cover 0..4, which is 125 cells and goes to
        // the large list, so one huge collider cannot flood the cell list.
        if ((x1 - x0 + 1) * (y1 - y0 + 1) * (z1 - z0 + 1) > kMaxCellsPerCollider) {
            _large.push_back(i);
            continue;
        }
        for (int64_t x = x0; x <= x1; ++x) {
            for (int64_t y = y0; y <= y1; ++y) {
                for (int64_t z = z0; z <= z1; ++z) {
                    _cells.push_back({CellKey(x, y, z), i});
                }
            }
        }
    }
    // Sorting brings the entries of one cell next to each other, so the scan below finds each cell
    // as a run without needing a hash map.
    std::sort(_cells.begin(), _cells.end());
    auto addCandidate = [this](uint32_t i, uint32_t j) {
        const Collider &a = _colliders[i];
        const Collider &b = _colliders[j];
        // Two solid colliders produce no events, so the pair is dropped before any shape test. If
        // a touching pair loses its last trigger, it goes missing here and Step reports an exit.
        if (!a.isTrigger && !b.isTrigger) {
            return;
        }
        // The smaller index goes first, so a pair met in several cells has one spelling and the
        // final unique can remove the repeats.
        _candidates.push_back(i < j ? PairKey{i, j} : PairKey{j, i});
    };
    for (size_t begin = 0; begin < _cells.size();) {
        size_t end = begin + 1;
        while (end < _cells.size() && _cells[end].cell == _cells[begin].cell) {
            ++end;
        }
        for (size_t i = begin; i < end; ++i) {
            for (size_t j = i + 1; j < end; ++j) {
                addCandidate(_cells[i].index, _cells[j].index);
            }
        }
        begin = end;
    }
    // Large colliders are absent from the grid, so each is paired with all other enabled ones. Two
    // large ones meet twice, and the duplicate is removed below.
    for (uint32_t large : _large) {
        for (uint32_t i = 0; i < _colliders.size(); ++i) {
            if (i != large && _colliders[i].enabled) {
                addCandidate(large, i);
            }
        }
    }
    std::sort(_candidates.begin(), _candidates.end());
    _candidates.erase(std::unique(_candidates.begin(), _candidates.end()), _candidates.end());
}

void PhysicsWorld::Step() {
    // A nested step would rebuild the event list that the outer delivery loop is still reading.
    if (_isStepping) {
        Log::Error("PhysicsWorld", "Step called from a contact callback; ignored");
        return;
    }
    _isStepping = true;
    GatherCandidates();
    _current.clear();
    // Index order is id order, so the touching pairs come out sorted by id.
    for (const PairKey &pair : _candidates) {
        const Collider &a = _colliders[pair.a];
        const Collider &b = _colliders[pair.b];
        if (Touch(a, b)) {
            _current.push_back(PairKey{a.id, b.id});
        }
    }
    _events.clear();
    size_t i = 0;
    size_t j = 0;
    // Merges two sorted lists. With old pairs (1,2), (1,3) and current pairs (1,3), (2,3), it
    // emits an exit for (1,2), passes over (1,3) because it is in both, and emits an enter for
    // (2,3). An unsorted list would yield false exits and enters.
    while (i < _pairs.size() || j < _current.size()) {
        if (j == _current.size() || (i < _pairs.size() && _pairs[i] < _current[j])) {
            _events.push_back({_pairs[i++], ContactKind::Exit});
        } else if (i == _pairs.size() || _current[j] < _pairs[i]) {
            _events.push_back({_current[j++], ContactKind::Enter});
        } else {
            ++i;
            ++j;
        }
    }
    // Swapped before delivery, so callbacks asking AreTouching see the new state, and pairs
    // dropped by a callback are taken from the list the next step compares against.
    _pairs.swap(_current);
    // Callbacks may destroy or disable colliders: every delivery looks both sides up again.
    for (size_t e = 0; e < _events.size(); ++e) {
        auto [pair, kind] = _events[e];
        Deliver({kind, ColliderId{pair.a}, ColliderId{pair.b}});
        Deliver({kind, ColliderId{pair.b}, ColliderId{pair.a}});
    }
    _isStepping = false;
}

void PhysicsWorld::Deliver(const ContactEvent &event) {
    const Collider *self = Find(event.self);
    const Collider *other = Find(event.other);
    // An earlier callback in this step may have destroyed or disabled either side; the remaining
    // events of that collider are then silently dropped.
    if (self == nullptr || other == nullptr || !self->enabled || !other->enabled || !self->callback) {
        return;
    }
    // A copy: the callback may replace itself or grow the collider list.
    ContactCallback callback = self->callback;
    callback(event);
}

bool PhysicsWorld::AreTouching(ColliderId a, ColliderId b) const {
    // Pairs are stored older id first, so the arguments may come in either order. The answer dates
    // from the last step, less the pairs dropped since, and covers only pairs with a trigger.
    PairKey key = a.value < b.value ? PairKey{a.value, b.value} : PairKey{b.value, a.value};
    return std::binary_search(_pairs.begin(), _pairs.end(), key);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) const {
    float length = glm::length(direction);
    // Rejects a zero direction, which has no heading to normalise, along with non-finite input. An
    // infinite maxDistance is accepted.
    if (!IsFinite(origin) || !std::isfinite(length) || length <= 0.0f || std::isnan(maxDistance) ||
        maxDistance < 0.0f) {
        return std::nullopt;
    }
    glm::vec3 dir = direction / length;
    std::optional<RaycastHit> best;
    // The reach shrinks to the nearest hit so far, so farther colliders already fail the bounds
    // test. On equal distances the strict comparison keeps the older collider.
    float reach = maxDistance;
    for (const Collider &collider : _colliders) {
        if (!Passes(collider, mask, triggers) || !RayHitsBounds(origin, dir, reach, collider.bounds)) {
            continue;
        }
        std::optional<RayHitLocal> hit = collider.isBox ? engine::Raycast(origin, dir, reach, collider.box)
                                                        : engine::Raycast(origin, dir, reach, collider.capsule);
        if (hit && (!best || hit->distance < best->distance)) {
            best = RaycastHit{ColliderId{collider.id}, origin + dir * hit->distance, hit->normal, hit->distance};
            reach = hit->distance;
        }
    }
    return best;
}

size_t PhysicsWorld::OverlapSphere(glm::vec3 centre, float radius, LayerMask mask, QueryTriggers triggers,
                                   std::span<ColliderId> out) const {
    if (!IsFinite(centre) || !std::isfinite(radius) || radius < 0.0f) {
        return 0;
    }
    WorldCapsule sphere{centre, centre, radius};
    size_t count = 0;
    for (const Collider &collider : _colliders) {
        // Checked before the write, so a full or empty output ends the scan and nothing goes past
        // its end. Further matches are not counted.
        if (count == out.size()) {
            break;
        }
        if (Passes(collider, mask, triggers) && TouchSphere(collider, sphere)) {
            out[count++] = ColliderId{collider.id};
        }
    }
    return count;
}

} // namespace engine
