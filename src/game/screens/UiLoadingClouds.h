#pragma once
// Placeholder: the cloud transition between levels. Screens replace it.

#include "game/ui_framework/UiView.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class UiLoadingClouds : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry) {
        registry.Type<UiLoadingClouds>("UiLoadingClouds")
            .Base<UiView>()
            .Field("cloudAnimator", &UiLoadingClouds::cloudAnimator);
    }

    engine::ObjectRef<engine::Animator> cloudAnimator;
};

} // namespace game
