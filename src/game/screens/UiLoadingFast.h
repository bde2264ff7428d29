#pragma once
// Placeholder: the fade overlay. Screens replace it.

#include "game/ui_framework/UiView.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

class UiLoadingFast : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry) {
        registry.Type<UiLoadingFast>("UiLoadingFast").Base<UiView>();
    }
};

} // namespace game
