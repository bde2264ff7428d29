#pragma once
// Shows one object while its toggle is on and another while it is off.

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

namespace engine {
class Toggle;
class TypeRegistry;
} // namespace engine

namespace game {

class UiView;

class ToggleState : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Toggle> Toggle;
    engine::ObjectRef<engine::SceneObject> StateOn; // either may be none
    engine::ObjectRef<engine::SceneObject> StateOff;
    engine::ObjectRef<UiView> View; // not read

    // Follows the toggle's current state; the argument is not read.
    void SetState(bool value);
    // Switches the toggle, which raises its value-changed event.
    void TestChangeState();

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

} // namespace game
