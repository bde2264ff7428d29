#pragma once
// Keeps a spline border's first offset and size keys in step with four
// values that scenes and animations set: a changed pair is written into its
// key, and the mesh is rebuilt once per frame in which anything changed.

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

namespace engine {
class SplineMesh;
class TypeRegistry;
} // namespace engine

namespace game {

class SplineHelper final : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    float offsetStartOne = 0.0f;
    float offsetEndOne = 0.0f;
    float sizeStartOne = 0.0f;
    float sizeEndOne = 0.0f;
    float offsetLastStartOne = 0.0f;
    float offsetLastEndOne = 0.0f;
    float sizeLastStartOne = 0.0f;
    float sizeLastEndOne = 0.0f;

protected:
    void OnCreate() override;
    void OnUpdate(float dt) override;

private:
    engine::ObjectRef<engine::SplineMesh> _splineMesh;
};

} // namespace game
