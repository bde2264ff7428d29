#pragma once
// The debug overlay that flashes the name of each ad shown and tells
// whether the joystick is idle.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class Image;
class Text;
class TypeRegistry;
} // namespace engine

namespace game {

class UiDebugAdIndicationView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Image> imageAdIndicator;
    engine::ObjectRef<engine::Image> imageActivityIndicator;
    engine::ObjectRef<engine::Image> imageInActivityIndicator;
    engine::ObjectRef<engine::Text> textAdEventName;
    engine::ObjectRef<engine::Text> textInputInactivity;
};

} // namespace game
