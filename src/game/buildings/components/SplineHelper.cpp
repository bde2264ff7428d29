/*
 * Carries four public floats into the first offset and size keys of a spline mesh. OnCreate first
 * goes the other way and loads the floats from the mesh; after that OnUpdate compares each pair
 * with the one last applied and rebuilds the mesh if a key was written.
 */
#include "game/buildings/components/SplineHelper.h"

#include "engine/render/SplineMesh.h"
#include "engine/scene/TypeRegistry.h"

namespace game {
namespace {

// Writes the pair into the first key when it differs from the last applied one.
bool Apply(std::vector<engine::SplineMeshKey> &keys, float start, float end, float &lastStart, float &lastEnd) {
    if (start == lastStart && end == lastEnd)
        return false;
    // Remembered even when there is no key to write, so a key added later gets the pair only after
    // its next change.
    lastStart = start;
    lastEnd = end;
    if (keys.empty())
        return false;
    keys.front().start = start;
    keys.front().end = end;
    return true;
}

} // namespace

void SplineHelper::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<SplineHelper>("SplineHelper")
        .Field("offsetStartOne", &SplineHelper::offsetStartOne)
        .Field("offsetEndOne", &SplineHelper::offsetEndOne)
        .Field("sizeStartOne", &SplineHelper::sizeStartOne)
        .Field("sizeEndOne", &SplineHelper::sizeEndOne);
}

void SplineHelper::OnCreate() {
    _splineMesh = GetComponent<engine::SplineMesh>();
    engine::SplineMesh *mesh = _splineMesh.Get();
    if (mesh == nullptr)
        return;
    if (!mesh->offsetKeys.empty()) {
        // The value and its last-applied copy are set together, so the first update sees no
        // difference and does not rebuild.
        offsetStartOne = offsetLastStartOne = mesh->offsetKeys.front().start;
        offsetEndOne = offsetLastEndOne = mesh->offsetKeys.front().end;
    }
    if (!mesh->sizeKeys.empty()) {
        sizeStartOne = sizeLastStartOne = mesh->sizeKeys.front().start;
        sizeEndOne = sizeLastEndOne = mesh->sizeKeys.front().end;
    }
}

void SplineHelper::OnUpdate(float) {
    engine::SplineMesh *mesh = _splineMesh.Get();
    if (mesh == nullptr)
        return;
    // Both calls run before the test below. Placed inside the || they would skip the size pair in
    // a frame where the offset pair changed.
    const bool offsetChanged =
        Apply(mesh->offsetKeys, offsetStartOne, offsetEndOne, offsetLastStartOne, offsetLastEndOne);
    const bool sizeChanged = Apply(mesh->sizeKeys, sizeStartOne, sizeEndOne, sizeLastStartOne, sizeLastEndOne);
    if (offsetChanged || sizeChanged)
        mesh->Rebuild();
}

} // namespace game
