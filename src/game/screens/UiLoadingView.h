#pragma once
// Placeholder: the loading screen, with its support button. Screens replace it.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace game {

class UiLoadingView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry) {
        registry.Type<UiLoadingView>("UiLoadingView")
            .Base<UiView>()
            .Field("buttonSupport", &UiLoadingView::buttonSupport);
    }

    engine::ObjectRef<engine::Button> buttonSupport;
};

} // namespace game
