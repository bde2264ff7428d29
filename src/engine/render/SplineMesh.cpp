/*
 * Turns a polyline into boxes, and the boxes into child objects with a MeshRenderer. Rebuild first
 * computes the boxes from the points and keys, which needs no scene, then swaps the children to
 * match. With fewer than two points the box list is empty, so a rebuild just removes the old
 * strip.
 */
#include "engine/render/SplineMesh.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace engine {
namespace {

// With start 1 and end 3, t = 0.25 gives 1.5; an empty list gives the fallback.
float Lerp(const std::vector<SplineMeshKey> &keys, float t, float fallback) {
    if (keys.empty())
        return fallback;
    return keys.front().start + (keys.front().end - keys.front().start) * t;
}

} // namespace

void SplineMesh::RegisterType(TypeRegistry &registry) {
    registry.Type<SplineMeshKey>("SplineMeshKey")
        .Field("start", &SplineMeshKey::start)
        .Field("end", &SplineMeshKey::end);
    registry.Type<SplineMesh>("SplineMesh")
        .Field("points", &SplineMesh::points)
        .Field("offsetKeys", &SplineMesh::offsetKeys)
        .Field("sizeKeys", &SplineMesh::sizeKeys)
        .Field("width", &SplineMesh::width)
        .Field("height", &SplineMesh::height)
        .Field("color", &SplineMesh::color);
}

void SplineMesh::Rebuild() {
    ++_rebuildCount;
    LayOut();
    ReplaceSegments();
}

void SplineMesh::LayOut() {
    _boxes.clear();
    if (points.size() < 2)
        return;
    // The total must be known first, as each t is a share of it: segments of length 2 and 4 have
    // their middles at 1/6 and 4/6.
    float total = 0.0f;
    for (size_t i = 1; i < points.size(); ++i)
        total += glm::length(points[i] - points[i - 1]);
    float walked = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
        const glm::vec3 from = points[i - 1];
        const glm::vec3 to = points[i];
        const glm::vec3 along = to - from;
        const float length = glm::length(along);
        // Repeated points would divide by zero below, so they yield no box; there can be fewer
        // boxes than segments.
        if (length <= 0.0f)
            continue;
        // The key values are taken at the segment's middle.
        const float t = total > 0.0f ? (walked + length * 0.5f) / total : 0.0f;
        walked += length;
        const glm::vec3 direction = along / length;
        glm::vec3 side = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), direction);
        // A vertical segment has a zero cross product, which cannot be normalized, so the X axis
        // stands in as its side.
        side = glm::length(side) > 0.0f ? glm::normalize(side) : glm::vec3(1.0f, 0.0f, 0.0f);
        SplineMeshBox box;
        box.position = (from + to) * 0.5f + side * Lerp(offsetKeys, t, 0.0f);
        // Turns the box's Z axis to the heading: +Z gives 0 degrees, +X gives 90.
        box.rotation = glm::quat(glm::vec3(0.0f, std::atan2(direction.x, direction.z), 0.0f));
        // The box primitive is a unit cube, so scale equals size: width 2 with a size value of 1.5
        // gives 3.
        box.scale = glm::vec3(width * Lerp(sizeKeys, t, 1.0f), height, length);
        _boxes.push_back(box);
    }
}

void SplineMesh::ReplaceSegments() {
    RemoveSegments();
    SceneManager *scenes = GameObject().Manager();
    if (scenes == nullptr)
        return;
    for (const SplineMeshBox &box : _boxes) {
        SceneObject &segment = scenes->CreateObject(kSegmentName);
        segment.GetTransform().SetParent(&GetTransform(), false);
        segment.GetTransform().SetLocalPosition(box.position);
        segment.GetTransform().SetLocalRotation(box.rotation);
        segment.GetTransform().SetLocalScale(box.scale);
        auto &renderer = segment.AddComponent<MeshRenderer>();
        renderer.primitive = PrimitiveType::Box;
        renderer.color = color;
        _segments.emplace_back(segment);
    }
}

void SplineMesh::RemoveSegments() {
    SceneManager *scenes = GameObject().Manager();
    // The segments are the children of that name, copies of another strip's included.
    _segments.clear();
    // Collected before any is touched, because detaching a child changes the list being walked by
    // index.
    for (size_t i = 0; i < GameObject().ChildCount(); ++i) {
        SceneObject &child = GameObject().ChildAt(i);
        if (child.Name() == kSegmentName)
            _segments.emplace_back(child);
    }
    for (const ObjectRef<SceneObject> &segment : _segments) {
        SceneObject *object = segment.Get();
        if (object == nullptr)
            continue;
        object->SetActive(false);
        // Detached so that the next strip's children do not mix with old ones, even if the object
        // outlives the Destroy call.
        object->GetTransform().SetParent(nullptr, false);
        if (scenes != nullptr)
            scenes->Destroy(*object);
    }
    _segments.clear();
}

void SplineMesh::OnDestroy() {
    // The children go with the object.
    _segments.clear();
}

} // namespace engine
