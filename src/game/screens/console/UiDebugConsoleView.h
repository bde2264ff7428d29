#pragma once
// The developer console's frame: a close button and a row of tabs, each a
// `ToggleState` under the toggle group whose view is the tab's panel.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class Button;
class ToggleGroup;
class TypeRegistry;
} // namespace engine

namespace game {

class UiDebugConsoleView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Button> buttonClose;
    engine::ObjectRef<engine::ToggleGroup> toggleGroup;
};

} // namespace game
