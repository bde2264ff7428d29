/*
 * Turns a held pointer or the keyboard into one tilt vector. A press claims the stick for its
 * pointer id, drags with that id convert the screen position to an offset from the background's
 * centre, and release clears the claim and the tilt. Keys apply only while no id is claimed. Both
 * sources go through the same setter, which limits the vector and moves the handle.
 */
#include "engine/ui/Joystick.h"

#include "engine/scene/RunningSet.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSpace.h"

#include <algorithm>

namespace engine {

void Joystick::RegisterFields(TypeRegistry &registry) {
    registry.Type<Joystick>("Joystick")
        .Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle)
        .Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("camera", &Joystick::camera);
}

RectTransform *Joystick::Background() const {
    RectTransform *rect = background.Get();
    return rect != nullptr ? rect : GetComponent<RectTransform>();
}

void Joystick::SetInput(glm::vec2 value) {
    float length = glm::length(value);
    if (length > 1.0f)
        value /= length;
    // Tested against the length before normalising. Values beyond the dead zone are not rescaled:
    // with a dead zone of 0.2, a tilt of 0.1 gives 0 and 0.3 stays 0.3.
    if (length < deadZone)
        value = glm::vec2(0.0f);
    _input = value;
    RectTransform *back = Background();
    if (RectTransform *knob = handle.Get(); knob != nullptr && back != nullptr) {
        glm::vec2 radius = back->Size() * 0.5f;
        // Uses the filtered input, so the handle rests at the centre inside the dead zone.
        knob->SetAnchoredPosition(_input * radius * handleRange);
    }
}

void Joystick::OnEnable() {
    RunningSet<Joystick>::Join(*this);
}

void Joystick::OnDisable() {
    RunningSet<Joystick>::Leave(*this);
    // Without this a stick disabled in mid-drag would keep its tilt and its claimed pointer.
    Release();
}

void Joystick::Release() {
    _pointerId.reset();
    SetInput(glm::vec2(0.0f));
}

void Joystick::OnPointerDown(const PointerEventData &data) {
    if (data.IsEmpty() || (_pointerId && *_pointerId != data.pointerId))
        return;
    // The claim must come before the drag call, which ignores unclaimed pointers. A press away
    // from the centre therefore tilts at once.
    _pointerId = data.pointerId;
    OnDrag(data);
}

void Joystick::OnDrag(const PointerEventData &data) {
    if (data.IsEmpty() || !_pointerId || *_pointerId != data.pointerId)
        return;
    RectTransform *back = Background();
    if (back == nullptr)
        return;
    std::optional<glm::vec2> local = ui_space::ScreenToLocal(*back, data.position);
    if (!local)
        return;
    UiRect rect = back->Rect();
    float radius = std::min(rect.width, rect.height) * 0.5f;
    if (radius <= 0.0f)
        return;
    // The shorter side sets the radius: on a 200 by 160 background it is 80, so a pointer 40 right
    // of the centre gives 0.5.
    SetInput((*local - rect.Center()) / radius);
}

void Joystick::OnPointerUp(const PointerEventData &data) {
    // Empty data is the game's own release (hiding the stick); it always lets go.
    if (!data.IsEmpty() && _pointerId && *_pointerId != data.pointerId)
        return;
    Release();
}

void Joystick::UpdateFromKeys(const IInput &input) {
    if (_pointerId)
        return;
    auto held = [&](Key a, Key b) { return input.IsKeyHeld(a) || input.IsKeyHeld(b); };
    // Opposite keys cancel out, and with none held the stick returns to 0.
    glm::vec2 keys(static_cast<float>(held(Key::Right, Key::D)) - static_cast<float>(held(Key::Left, Key::A)),
                   static_cast<float>(held(Key::Up, Key::W)) - static_cast<float>(held(Key::Down, Key::S)));
    SetInput(keys);
}

std::optional<StickGeometry> Joystick::Geometry() {
    RectTransform *back = Background();
    if (back == nullptr || !IsActiveAndEnabled())
        return std::nullopt;
    UiRect rect = back->Rect();
    std::optional<glm::vec2> centre = ui_space::LocalToScreen(*back, rect.Center());
    // Converting a point on the rim as well as the centre yields the radius in screen units, with
    // the same shorter-side rule as dragging.
    std::optional<glm::vec2> edge =
        ui_space::LocalToScreen(*back, rect.Center() + glm::vec2(std::min(rect.width, rect.height) * 0.5f, 0.0f));
    if (!centre || !edge)
        return std::nullopt;
    return StickGeometry{*centre, glm::length(*edge - *centre)};
}

} // namespace engine
