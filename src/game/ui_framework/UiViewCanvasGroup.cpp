/*
 * Adds fades on top of the plain show and hide. Showing activates the view first and then fades it
 * in; hiding fades first and deactivates at the end. Both directions share the Tween member, so
 * starting one stops the other, and both go through the presenter when one is given, so its own
 * events and signals fire too.
 */
#include "game/ui_framework/UiViewCanvasGroup.h"

#include "game/ui_framework/IUiPresenter.h"
#include "game/ui_framework/UiViewExtensions.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace game {

void UiViewCanvasGroup::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiViewCanvasGroup>("UiViewCanvasGroup")
        .Base<UiView>()
        .Field("Body", &UiViewCanvasGroup::Body)
        .Field("CanvasGroup", &UiViewCanvasGroup::CanvasGroup);
}

engine::Tween UiViewCanvasGroup::ShowAnimation(IUiPresenter *uiPresenter, std::function<void()> complete) {
    // A view already visible is only faded again, without repeating the presenter's show signals.
    if (!GameObject().ActiveInHierarchy()) {
        if (uiPresenter != nullptr)
            uiPresenter->Show();
        else
            Show(true);
    }
    Tween.Kill(false);
    Tween = {};
    engine::RectTransform *body = Body.Get();
    engine::CanvasGroup *group = CanvasGroup.Get();
    if (body == nullptr || group == nullptr) {
        engine::Log::Error("UiViewCanvasGroup", Name() + ": no Body or CanvasGroup to fade; shown without a fade");
        if (complete)
            complete();
        return Tween;
    }
    Tween = UiViewExtensions::FadeIn(this, *body, *group, std::move(complete));
    return Tween;
}

engine::Tween UiViewCanvasGroup::HideAnimation(IUiPresenter *uiPresenter, std::function<void()> complete) {
    Tween.Kill(false);
    Tween = {};
    engine::ObjectRef<UiViewCanvasGroup> self(this);
    // Runs when the fade ends, or at once when there is no group. The presenter is held as a plain
    // pointer, so it must still exist if the view is active at that point.
    auto finish = [self, uiPresenter, complete = std::move(complete)] {
        if (complete)
            complete();
        // Looked up only after the callback, which may itself have destroyed or hidden the view;
        // in either case there is nothing left to hide.
        UiViewCanvasGroup *view = self.Get();
        if (view == nullptr || !view->GameObject().ActiveInHierarchy())
            return;
        if (uiPresenter != nullptr)
            uiPresenter->Hide();
        else
            view->Hide();
    };
    engine::CanvasGroup *group = CanvasGroup.Get();
    if (group == nullptr) {
        engine::Log::Error("UiViewCanvasGroup", Name() + ": no CanvasGroup to fade; hidden without a fade");
        finish();
        return Tween;
    }
    Tween = UiViewExtensions::FadeOut(this, *group, std::move(finish));
    return Tween;
}

} // namespace game
