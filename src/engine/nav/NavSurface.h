#pragma once
// A navigation surface component: bakes the colliders under its object (or
// in the whole scene) on the chosen layers, with its agent settings, and
// the modifier volumes and obstacles in the same reach.

#include "engine/nav/NavWorld.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace engine {

class NavSystem;
class TypeRegistry;

enum class NavCollectObjects { Children, All };

class NavSurface final : public Component {
public:
    ~NavSurface() override;

    NavCollectObjects collectObjects = NavCollectObjects::Children;
    LayerMask layerMask = LayerMask::Everything();
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.9f;
    float agentSlope = 45.0f;
    int defaultArea = NavAreas::kWalkable;

    // Synchronous bake on the main thread; false (logged) on failure.
    bool Bake();
    bool HasData() const;
    // Snapshot now, bake on the worker, swap in at a later frame start.
    NavUpdateOperation UpdateAsync();
    NavSurfaceId Id() const { return _id; }

    // The geometry the next bake reads, taken from the scene now.
    NavGeometry CollectGeometry() const;

    // Registers the navigation component types and their content fields.
    static void RegisterTypes(TypeRegistry &registry);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class NavSystem;
    void Leave();
    NavBuildSettings Settings() const;

    NavSystem *_system = nullptr;
    NavSurfaceId _id;
};

} // namespace engine
