/*
 * Holds the canvas a view sits on through an object reference, and registers the type on top of
 * UiView without listing the canvas field.
 */
#include "game/ui_framework/UiViewCanvasParent.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace game {

void UiViewCanvasParent::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiViewCanvasParent>("UiViewCanvasParent").Base<UiView>();
}

engine::Canvas *UiViewCanvasParent::Canvas() const {
    return _canvas.Get();
}

void UiViewCanvasParent::SetCanvas(engine::Canvas *canvas) {
    _canvas = canvas;
}

} // namespace game
