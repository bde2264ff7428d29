/*
 * Feeds a scene object's colliders, modifier volumes and obstacles to the navigation world as bake
 * geometry. Enabling looks up the NavSystem bound to the object's scene manager and gives its
 * world the agent settings and a callback into CollectGeometry, which the world runs when a bake
 * starts. Bake and UpdateAsync first send the current fields as settings, so edited values count
 * from that bake on. A null _system means the surface is not registered; Bake and UpdateAsync then
 * log and fail.
 */
#include "engine/nav/NavSurface.h"

#include "engine/kernel/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavModifiers.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

namespace {

// The center is an offset in the object's local space, so its rotation and scale apply to it: with
// the object at (10, 0, 0) scaled by 2, a center of (1, 0, 0) ends at (12, 0, 0).
glm::mat4 BoxMatrix(const Component &component, glm::vec3 center) {
    return glm::translate(component.GameObject().GetTransform().LocalToWorldMatrix(), center);
}

NavSource SourceOf(const Collider &collider, int area) {
    NavSource source;
    source.kind = NavSourceKind::Box;
    source.area = area;
    ColliderShape shape = collider.Shape();
    source.transform = BoxMatrix(collider, shape.center);
    switch (shape.kind) {
    case ColliderShapeKind::Box:
        source.size = shape.size;
        break;
    case ColliderShapeKind::Sphere:
        // Round shapes bake as their bounding boxes: the mesh is cut by their footprint either way.
        source.size = glm::vec3(shape.radius * 2.0f);
        break;
    case ColliderShapeKind::Capsule: {
        source.size = glm::vec3(shape.radius * 2.0f);
        // The direction indexes the long axis (0 x, 1 y, 2 z). Radius 0.5, height 2 and direction
        // 1 give a 1 x 2 x 1 box; a height below the diameter is raised to it, as a capsule is at
        // least a sphere.
        source.size[shape.direction] = std::max(shape.height, shape.radius * 2.0f);
        break;
    }
    }
    return source;
}

} // namespace

// The world's collector captures this component, so the registration must not outlive it. After
// OnDestroy this second Leave finds a null _system and does nothing.
NavSurface::~NavSurface() {
    Leave();
}

void NavSurface::OnEnable() {
    // Enabling again keeps the first registration, and with it the id and the baked mesh.
    if (_system != nullptr) {
        return;
    }
    _system = NavSystem::For(GameObject().Manager());
    if (_system == nullptr) {
        Log::ErrorF("NavSurface", "{0}: no navigation system serves this scene", Name());
        return;
    }
    _id = _system->World().AddSurface(Settings(), [this] { return CollectGeometry(); });
    _system->Register(*this);
}

void NavSurface::OnDestroy() {
    Leave();
}

NavBuildSettings NavSurface::Settings() const {
    NavBuildSettings settings;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.agentClimb = agentClimb;
    settings.agentSlope = agentSlope;
    return settings;
}

void NavSurface::Leave() {
    if (_system != nullptr) {
        // Needs the id, so it comes before the reset below. A NavSystem that is destroyed first
        // clears both fields itself, and this branch is then skipped.
        _system->World().RemoveSurface(_id);
        _system->Unregister(*this);
    }
    _system = nullptr;
    _id = NavSurfaceId{};
}

bool NavSurface::Bake() {
    if (_system == nullptr) {
        Log::ErrorF("NavSurface", "{0}: Bake without a navigation system", Name());
        return false;
    }
    // The world bakes from its own copy of the settings, which is as old as the last SetSettings
    // or AddSurface.
    _system->World().SetSettings(_id, Settings());
    return _system->World().Bake(_id);
}

bool NavSurface::HasData() const {
    return _system != nullptr && _system->World().HasData(_id);
}

NavUpdateOperation NavSurface::UpdateAsync() {
    if (_system == nullptr) {
        Log::ErrorF("NavSurface", "{0}: UpdateAsync without a navigation system", Name());
        return {};
    }
    _system->World().SetSettings(_id, Settings());
    return _system->World().UpdateAsync(_id);
}

NavGeometry NavSurface::CollectGeometry() const {
    NavGeometry geometry;
    // The argument is a null pointer that only carries the type to search for; it is never
    // dereferenced.
    auto gather = [this](auto *typeTag) {
        using T = std::remove_pointer_t<decltype(typeTag)>;
        if (collectObjects == NavCollectObjects::All) {
            return GameObject().Manager()->FindObjectsOfType<T>();
        }
        return GameObject().GetComponentsInChildren<T>();
    };
    for (Collider *collider : gather(static_cast<Collider *>(nullptr))) {
        if (collider->IsActiveAndEnabled() && !collider->isTrigger &&
            layerMask.Contains(collider->GameObject().Layer())) {
            geometry.sources.push_back(SourceOf(*collider, defaultArea));
        }
    }
    for (NavModifierVolume *volume : gather(static_cast<NavModifierVolume *>(nullptr))) {
        if (volume->IsActiveAndEnabled()) {
            geometry.volumes.push_back({BoxMatrix(*volume, volume->center), volume->size, volume->area});
        }
    }
    // Obstacles are cut out of the mesh at bake time, so one that moves changes nothing until the
    // next bake.
    for (NavObstacle *obstacle : gather(static_cast<NavObstacle *>(nullptr))) {
        if (obstacle->IsActiveAndEnabled()) {
            geometry.volumes.push_back(
                {BoxMatrix(*obstacle, obstacle->center), obstacle->size, NavAreas::kNotWalkable});
        }
    }
    return geometry;
}

void NavSurface::RegisterTypes(TypeRegistry &registry) {
    registry.Enum<NavCollectObjects>("NavCollectObjects",
                                     {{"Children", NavCollectObjects::Children}, {"All", NavCollectObjects::All}});
    registry.Enum<NavAvoidance>("NavAvoidance", {{"None", NavAvoidance::None}, {"High", NavAvoidance::High}});
    registry.Type<NavSurface>("NavSurface")
        .Field("collectObjects", &NavSurface::collectObjects)
        .Field("layerMask", &NavSurface::layerMask)
        .Field("agentRadius", &NavSurface::agentRadius)
        .Field("agentHeight", &NavSurface::agentHeight)
        .Field("agentClimb", &NavSurface::agentClimb)
        .Field("agentSlope", &NavSurface::agentSlope)
        .Field("defaultArea", &NavSurface::defaultArea);
    registry.Type<NavModifierVolume>("NavModifierVolume")
        .Field("size", &NavModifierVolume::size)
        .Field("center", &NavModifierVolume::center)
        .Field("area", &NavModifierVolume::area);
    registry.Type<NavObstacle>("NavObstacle").Field("size", &NavObstacle::size).Field("center", &NavObstacle::center);
    // Content names sit directly on the agent but reach into its params struct, and they may
    // differ from the member: "avoidancePriority" fills params.priority.
    registry.Type<NavAgent>("NavAgent")
        .Field("speed", &NavAgent::params, &NavAgentParams::speed)
        .Field("angularSpeed", &NavAgent::params, &NavAgentParams::angularSpeed)
        .Field("acceleration", &NavAgent::params, &NavAgentParams::acceleration)
        .Field("stoppingDistance", &NavAgent::params, &NavAgentParams::stoppingDistance)
        .Field("radius", &NavAgent::params, &NavAgentParams::radius)
        .Field("height", &NavAgent::params, &NavAgentParams::height)
        .Field("avoidance", &NavAgent::params, &NavAgentParams::avoidance)
        .Field("avoidancePriority", &NavAgent::params, &NavAgentParams::priority)
        .Field("areaMask", &NavAgent::params, &NavAgentParams::areaMask);
}

} // namespace engine
