/*
 * Switches the view's own object on or off and then emits, so subscribers already see the new
 * state. Show handles both directions without a check, while Hide leaves early when there is
 * nothing to switch.
 */
#include "game/ui_framework/UiView.h"

#include "engine/camera/FeedbackPlayer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void UiView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiView>("UiView")
        .Field("localizationFields", &UiView::localizationFields)
        .Field("feedbackShow", &UiView::feedbackShow)
        .Field("feedbackHide", &UiView::feedbackHide);
}

engine::FeedbackPlayer *UiView::FeedbackShow() const {
    return feedbackShow.Get();
}

engine::FeedbackPlayer *UiView::FeedbackHide() const {
    return feedbackHide.Get();
}

void UiView::Show(bool isShow) {
    GameObject().SetActive(isShow);
    if (isShow)
        _onShow.OnNext(this);
    else
        _onHide.OnNext(this);
}

void UiView::Hide() {
    // The own flag is tested, so a view under an inactive parent is still switched off and still
    // emits.
    if (!GameObject().ActiveSelf())
        return;
    GameObject().SetActive(false);
    _onHide.OnNext(this);
}

bool UiView::IsShow() const {
    return GameObject().ActiveSelf();
}

} // namespace game
