/*
 * Registers the view's two parts and hands the view to the localization setter when it is
 * injected; it starts no animation itself.
 */
#include "game/screens/common/UiLoadingClouds.h"

#include "game/ui_framework/ILocalizationSetter.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void UiLoadingClouds::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiLoadingClouds>("UiLoadingClouds")
        .Base<UiView>()
        .Field("cloudAnimator", &UiLoadingClouds::cloudAnimator)
        .Field("loadingIndicator", &UiLoadingClouds::loadingIndicator);
}

// Passes the view itself, so it has to exist for as long as the setter uses it.
void UiLoadingClouds::Construct(ILocalizationSetter &localizationSetter) {
    localizationSetter.InitLocalizableProject(this);
}

} // namespace game
