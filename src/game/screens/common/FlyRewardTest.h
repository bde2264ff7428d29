#pragma once
// A test hook for authoring: flies its object from where it started to the
// world point under a screen element, in 2 s.

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

namespace engine {
class Camera;
class RectTransform;
class TypeRegistry;
} // namespace engine

namespace game {

class FlyRewardTest : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    void FlyTest();

protected:
    void OnStart() override;

private:
    engine::ObjectRef<engine::RectTransform> _targetRectTransform;
    engine::ObjectRef<engine::Camera> _camera;
    glm::vec3 _startPosition{0.0f};
    engine::Tween _tween;
};

} // namespace game
