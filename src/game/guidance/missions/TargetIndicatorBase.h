#pragma once
// A target marker: a small object at a goal in the world whose screen-edge
// indicators point at it while it is off screen.

#include "engine/scene/Component.h"

namespace engine {
class IPointerCamera;
class ScreenEdgeIndicatorRenderer;
} // namespace engine

namespace game {

class TargetIndicatorBase : public engine::Component {
public:
    // Binds every indicator of the marker, in component order, to the renderer.
    void Init(engine::ScreenEdgeIndicatorRenderer &indicatorRenderer);
    // Shows or hides every indicator of the marker.
    virtual void Show(bool value);
    // Hands the camera to every renderer of every indicator.
    void SetCamera(const engine::IPointerCamera *camera);
    // Destroys the marker's object on its scene; nothing for none.
    static void DestroyObject(TargetIndicatorBase *indicator);
};

} // namespace game
