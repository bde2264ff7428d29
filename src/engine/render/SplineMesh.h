#pragma once
// A band laid along a polyline of local points, drawn as a strip of boxes
// (one per segment). Modifier keys shape it from the first point (start) to
// the last (end): offset keys push the band sideways, size keys scale its
// width. Only the first key of each list is used; the lists may be empty.
// Changes to the fields show after `Rebuild()`.

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace engine {

class SceneObject;
class TypeRegistry;

// A modifier value at the start and at the end of the spline.
struct SplineMeshKey {
    float start = 0.0f;
    float end = 0.0f;
};

// One box of the strip, in the spline object's local space.
struct SplineMeshBox {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

class SplineMesh final : public Component {
public:
    static constexpr const char *kSegmentName = "$splineSegment";

    static void RegisterType(TypeRegistry &registry);

    // Lays the boxes out again from the points and keys; in a live scene the
    // strip's child objects are replaced.
    void Rebuild();

    const std::vector<SplineMeshBox> &Boxes() const { return _boxes; }
    // How many times the strip was laid out (tests and tools watch it).
    int RebuildCount() const { return _rebuildCount; }

    std::vector<glm::vec3> points;
    std::vector<SplineMeshKey> offsetKeys; // sideways offset, in local units
    std::vector<SplineMeshKey> sizeKeys;   // width multiplier; 1 without a key
    float width = 1.0f;
    float height = 1.0f;
    Color color;

protected:
    void OnCreate() override { Rebuild(); }
    void OnDestroy() override;

private:
    void LayOut();
    void ReplaceSegments();
    void RemoveSegments();

    std::vector<SplineMeshBox> _boxes;
    std::vector<ObjectRef<SceneObject>> _segments;
    int _rebuildCount = 0;
};

} // namespace engine
