#pragma once
// The production progress bar over a barracks.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class Slider;
}

namespace game {

class CanvasProgressBar : public UiView {
public:
    engine::ObjectRef<engine::Slider> slider;
};

} // namespace game
