/*
 * Ties the loading view to two services: the type registry, which learns its button field by name,
 * and the localization setter, which receives the view itself on injection.
 */
#include "game/screens/common/UiLoadingView.h"

#include "game/ui_framework/ILocalizationSetter.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace game {

void UiLoadingView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiLoadingView>("UiLoadingView").Base<UiView>().Field("buttonSupport", &UiLoadingView::buttonSupport);
}

void UiLoadingView::Construct(ILocalizationSetter &localizationSetter) {
    localizationSetter.InitLocalizableProject(this);
}

} // namespace game
