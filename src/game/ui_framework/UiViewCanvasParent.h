#pragma once
// A world-space view that remembers the canvas it was placed on.

#include "game/ui_framework/UiView.h"

namespace engine {
class Canvas;
}

namespace game {

class UiViewCanvasParent : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::Canvas *Canvas() const;
    void SetCanvas(engine::Canvas *canvas);

private:
    engine::ObjectRef<engine::Canvas> _canvas;
};

} // namespace game
