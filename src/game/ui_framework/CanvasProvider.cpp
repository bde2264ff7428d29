/*
 * Hands out the canvas reference given at construction and computes the screen's shape from the
 * current screen size at each call.
 */
#include "game/ui_framework/CanvasProvider.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace game {

CanvasProvider::CanvasProvider(engine::ObjectRef<engine::Canvas> mainCanvas) : _mainCanvas(mainCanvas) {}

engine::Canvas *CanvasProvider::Canvas() const {
    return _mainCanvas.Get();
}

float CanvasProvider::GetAspectFactor() const {
    return engine::Screen::Width() / engine::Screen::Height();
}

} // namespace game
