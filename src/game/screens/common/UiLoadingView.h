#pragma once
// The loading screen of the first start, with its support button; the
// application installer wires the button's clicks.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class Button;
}

namespace game {

class ILocalizationSetter;

class UiLoadingView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // Injection: its texts follow the language for the whole run.
    void Construct(ILocalizationSetter &localizationSetter);

    engine::ObjectRef<engine::Button> buttonSupport;
};

} // namespace game
