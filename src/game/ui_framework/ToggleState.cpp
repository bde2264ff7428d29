/*
 * Keeps two scene objects in opposite active states to match a toggle. Creation hooks a listener
 * and then applies the current state once; later value changes go through the same SetState, which
 * asks the toggle itself. References are resolved at each use and skipped when null.
 */
#include "game/ui_framework/ToggleState.h"

#include "game/ui_framework/UiView.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Toggle.h"

namespace game {

void ToggleState::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<ToggleState>("ToggleState")
        .Field("Toggle", &ToggleState::Toggle)
        .Field("StateOn", &ToggleState::StateOn)
        .Field("StateOff", &ToggleState::StateOff)
        .Field("View", &ToggleState::View);
}

void ToggleState::OnCreate() {
    engine::Toggle *toggle = Toggle.Get();
    if (toggle == nullptr)
        return;
    // The listener holds an object reference instead of a bare this, so a change raised after this
    // component is gone does nothing.
    engine::ObjectRef<ToggleState> self(this);
    toggle->AddListener([self](bool value) {
        if (self)
            self->SetState(value);
    });
    // Both objects match the toggle from the start, without waiting for a first change.
    SetState(toggle->IsOn());
}

void ToggleState::OnDestroy() {
    if (engine::Toggle *toggle = Toggle.Get())
        toggle->RemoveAllListeners();
}

void ToggleState::SetState(bool) {
    engine::Toggle *toggle = Toggle.Get();
    if (toggle == nullptr)
        return;
    const bool isOn = toggle->IsOn();
    if (engine::SceneObject *on = StateOn.Get())
        on->SetActive(isOn);
    if (engine::SceneObject *off = StateOff.Get())
        off->SetActive(!isOn);
}

void ToggleState::TestChangeState() {
    if (engine::Toggle *toggle = Toggle.Get())
        toggle->SetIsOn(!toggle->IsOn());
}

} // namespace game
