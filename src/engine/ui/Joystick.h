#pragma once
// The on-screen stick: a round background and a handle. A pointer pressed
// on the joystick's area and dragged tilts it: the offset from the
// background's centre over its radius gives the horizontal and vertical
// axes in [-1, 1] (the vector never longer than 1; inside the dead zone it
// is 0). A pointer-up, even with empty data, releases the stick to 0. While
// no pointer drags it, the arrow keys and WASD drive the same axes, a
// diagonal normalised to length 1.

#include "engine/input/IInput.h"
#include "engine/input/InputScript.h"
#include "engine/scene/ObjectRef.h"
#include "engine/ui/PointerEvents.h"

#include <glm/glm.hpp>

#include <optional>

namespace engine {

class RectTransform;
class TypeRegistry;

class Joystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    static void RegisterFields(TypeRegistry &registry);

    ObjectRef<RectTransform> background; // none: the joystick's own rectangle
    ObjectRef<RectTransform> handle;
    float handleRange = 1.0f; // the handle's travel in background radii
    float deadZone = 0.0f;
    // The camera the game turns the stick's vector by.
    ObjectRef<SceneObject> camera;

    float Horizontal() const { return _input.x; }
    float Vertical() const { return _input.y; }
    glm::vec2 Direction() const { return _input; }
    bool IsDragged() const { return _pointerId.has_value(); }

    // Keys count only while no pointer holds the stick. The UI system calls it each frame.
    void UpdateFromKeys(const IInput &input);
    // Where the stick sits on screen, for scripted replays; none off screen.
    std::optional<StickGeometry> Geometry();

    void OnPointerDown(const PointerEventData &data) override;
    bool UsesDragThreshold() const override { return false; }
    void OnDrag(const PointerEventData &data) override;
    void OnPointerUp(const PointerEventData &data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RectTransform *Background() const;
    void SetInput(glm::vec2 value);
    void Release();

    glm::vec2 _input{0.0f};
    std::optional<int> _pointerId;
};

} // namespace engine
