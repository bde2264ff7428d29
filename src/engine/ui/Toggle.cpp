/*
 * Keeps on/off controls and their group in agreement. Clicks and both public setters end in Set,
 * which checks whether the group lets the toggle go off, stores the value, shows the mark, tells
 * the group and then the listeners. The group answers by calling Set on its other members, so the
 * two classes call back into each other. _isRegistered follows the Register and Unregister calls,
 * and Set ignores the group without it.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

void Toggle::RegisterFields(TypeRegistry &registry) {
    registry.Type<Toggle>("Toggle")
        .Base<Selectable>()
        .Field("isOn", &Toggle::_isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::_group);
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    ToggleGroup *group = _group.Get();
    // The refusal holds only for a registered toggle; a disabled one has left its group and may go
    // off freely.
    if (!value && _isOn && group != nullptr && _isRegistered && !group->allowSwitchOff) {
        // The group keeps one toggle on: this one goes off only when another comes on.
        bool anotherOn = false;
        for (Toggle *other : group->ActiveToggles())
            anotherOn = anotherOn || other != this;
        if (!anotherOn)
            return;
    }
    if (_isOn == value)
        return;
    // The value is stored before the group is told. Each other member then finds this toggle among
    // the active ones and may go off; told first, they would find no other toggle on and refuse.
    _isOn = value;
    ShowGraphic();
    if (value && group != nullptr && _isRegistered)
        group->NotifyToggleOn(*this);
    // The flag silences only this toggle's event; members that the group turns off still report
    // their change.
    if (notify)
        _valueChanged.Invoke(value);
}

void Toggle::ShowGraphic() {
    if (Graphic *mark = graphic.Get())
        mark->SetEnabled(_isOn);
}

void Toggle::SetGroup(ToggleGroup *group) {
    if (ToggleGroup *old = _group.Get(); old != nullptr && _isRegistered)
        old->Unregister(*this);
    _isRegistered = false;
    _group = group;
    if (group != nullptr && IsActiveAndEnabled()) {
        group->Register(*this);
        _isRegistered = true;
        // A toggle that joins while on wins here. EnsureValidState alone would keep the earliest
        // member that is on.
        if (_isOn)
            group->NotifyToggleOn(*this);
        group->EnsureValidState();
    }
}

void Toggle::OnPointerClick(const PointerEventData &) {
    if (IsInteractable())
        SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    ShowGraphic();
    if (ToggleGroup *group = _group.Get()) {
        group->Register(*this);
        _isRegistered = true;
        if (_isOn)
            group->NotifyToggleOn(*this);
    }
}

void Toggle::OnDisable() {
    if (ToggleGroup *group = _group.Get(); group != nullptr && _isRegistered)
        group->Unregister(*this);
    // The value itself is kept, so OnEnable can show it and claim the group again.
    _isRegistered = false;
}

void ToggleGroup::RegisterFields(TypeRegistry &registry) {
    registry.Type<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

std::vector<Toggle *> ToggleGroup::Toggles() const {
    std::vector<Toggle *> members;
    for (const ObjectRef<Toggle> &ref : _toggles) {
        if (Toggle *toggle = ref.Get())
            members.push_back(toggle);
    }
    return members;
}

std::vector<Toggle *> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle *> on;
    for (Toggle *toggle : Toggles()) {
        if (toggle->IsOn())
            on.push_back(toggle);
    }
    return on;
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

void ToggleGroup::EnsureValidState() {
    std::vector<Toggle *> members = Toggles();
    if (!allowSwitchOff && !members.empty() && !AnyTogglesOn())
        members.front()->SetIsOn(true);
    // Read again, because SetIsOn above changes who is on and runs listeners.
    std::vector<Toggle *> on = ActiveToggles();
    if (on.size() > 1)
        NotifyToggleOn(*on.front());
}

void ToggleGroup::Register(Toggle &toggle) {
    // A toggle already listed keeps its place in the join order instead of being added twice.
    if (std::find(_toggles.begin(), _toggles.end(), &toggle) == _toggles.end())
        _toggles.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle &toggle) {
    std::erase_if(_toggles, [&](const ObjectRef<Toggle> &ref) { return ref.Get() == &toggle || ref.IsNone(); });
}

// Walks the separate vector from Toggles(), since Set runs listeners that may change _toggles.
void ToggleGroup::NotifyToggleOn(Toggle &toggle) {
    for (Toggle *other : Toggles()) {
        if (other != &toggle && other->IsOn())
            other->Set(false, true);
    }
}

} // namespace engine
