#pragma once
// The hold-to-collect progress over a collectable: the collectable fills it
// from 0 as the leader works.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"
#include "engine/ui/Image.h"

namespace game {

class UiInteractView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Image> imageProgress;
};

} // namespace game
