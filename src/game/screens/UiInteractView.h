#pragma once
// Placeholder: the progress view over a collectable. Screens replace it.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"
#include "engine/ui/Image.h"

namespace game {

class UiInteractView : public UiView {
public:
    engine::ObjectRef<engine::Image> imageProgress;
};

} // namespace game
