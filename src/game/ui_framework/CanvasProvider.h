#pragma once
// Serves the canvas the level scope was given (the one tagged "CanvasUI").

#include "game/ui_framework/ICanvasProvider.h"

#include "engine/scene/ObjectRef.h"

namespace game {

class CanvasProvider final : public ICanvasProvider {
public:
    explicit CanvasProvider(engine::ObjectRef<engine::Canvas> mainCanvas);

    engine::Canvas *Canvas() const override;
    float GetAspectFactor() const override;

private:
    engine::ObjectRef<engine::Canvas> _mainCanvas;
};

} // namespace game
