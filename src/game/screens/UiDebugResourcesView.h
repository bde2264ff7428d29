#pragma once
// Placeholder: the developer console's resources panel. Screens replace it.

#include "game/ui_framework/UiView.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

class UiDebugResourcesView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry) {
        registry.Type<UiDebugResourcesView>("UiDebugResourcesView").Base<UiView>();
    }
};

} // namespace game
