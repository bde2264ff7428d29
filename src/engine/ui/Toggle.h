#pragma once
// An on/off control. A click flips it while interactable. In a group only
// one toggle is on: turning one on turns the others off, and unless the
// group allows it, the one that is on cannot be turned off by itself.
// Listeners hear every change of the value, with the new value.

#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneEvent.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <vector>

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    using ListenerId = SceneEvent<bool>::Id;

    static void RegisterFields(TypeRegistry &registry);

    // The mark shown while on (enabled exactly when on); may be none.
    ObjectRef<Graphic> graphic;

    bool IsOn() const { return _isOn; }
    // Refused (stays on) when the group needs this toggle to stay on.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    ToggleGroup *Group() const { return _group.Get(); }
    void SetGroup(ToggleGroup *group);

    ListenerId AddListener(std::function<void(bool)> listener) { return _valueChanged.Subscribe(std::move(listener)); }
    void RemoveListener(ListenerId id) { _valueChanged.Unsubscribe(id); }
    void RemoveAllListeners() { _valueChanged.Clear(); }

    void OnPointerClick(const PointerEventData &data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool _isOn = false;
    ObjectRef<ToggleGroup> _group;
    bool _isRegistered = false;
    SceneEvent<bool> _valueChanged;
};

class ToggleGroup : public Component {
public:
    static void RegisterFields(TypeRegistry &registry);

    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle *> ActiveToggles() const;
    // The members, in the order they joined; destroyed ones are dropped.
    std::vector<Toggle *> Toggles() const;
    // Without switch-off: exactly one member on (the first, if none is).
    // A member that joins while on turns the others off, so of several
    // that start on, the last to join stays on.
    void EnsureValidState();

protected:
    void OnStart() override { EnsureValidState(); }

private:
    friend class Toggle;
    void Register(Toggle &toggle);
    void Unregister(Toggle &toggle);
    void NotifyToggleOn(Toggle &toggle);

    std::vector<ObjectRef<Toggle>> _toggles;
};

} // namespace engine
