/*
 * Registers the castle progress view with the engine's type registry, tying field names to the
 * object references that UiCastleProgressViewPresenter later reads.
 */
#include "game/screens/hud/UiCastleProgressView.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

// punchScaleUiHelper has no entry here, so the registry doesn't know it and it stays null until
// some code assigns it.
void UiCastleProgressView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiCastleProgressView>("UiCastleProgressView")
        .Base<UiView>()
        .Field("levelRoot", &UiCastleProgressView::levelRoot)
        .Field("slider", &UiCastleProgressView::slider)
        .Field("textProgress", &UiCastleProgressView::textProgress)
        .Field("textLevel", &UiCastleProgressView::textLevel)
        .Field("icon", &UiCastleProgressView::icon)
        .Field("CollectPoint", &UiCastleProgressView::CollectPoint)
        .Field("punchScaleTransform", &UiCastleProgressView::punchScaleTransform)
        .Field("maxLevelRoot", &UiCastleProgressView::maxLevelRoot)
        .Field("textMaxLevel", &UiCastleProgressView::textMaxLevel);
}

} // namespace game
