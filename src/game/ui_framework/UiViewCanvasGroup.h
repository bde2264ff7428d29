#pragma once
// A view that fades: its canvas group's alpha rises over 0.5 s while the
// body gets a punch of its scale, and falls over 1/6 s, both on unscaled
// time. At most one fade runs; starting one kills the previous one without
// completing it, so the old callback (and the hide it would do) never runs.

#include "game/ui_framework/UiView.h"

#include "engine/tween/Tween.h"

#include <functional>

namespace engine {
class CanvasGroup;
class RectTransform;
} // namespace engine

namespace game {

class IUiPresenter;

class UiViewCanvasGroup : public UiView {
public:
    // Registers the fields; derived views take them with `.Base<UiViewCanvasGroup>()`.
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::RectTransform> Body; // receives the punch
    engine::ObjectRef<engine::CanvasGroup> CanvasGroup;
    engine::Tween Tween; // the running fade, if any; not authored

    // Shows the view first when it is not active in the hierarchy: through
    // the presenter when one is given (so its streams and signals run),
    // else by itself. Then fades in.
    engine::Tween ShowAnimation(IUiPresenter *uiPresenter, std::function<void()> complete);
    // Fades out; at the end runs `complete`, then hides the view (through
    // the presenter when given) if it is still active in the hierarchy.
    engine::Tween HideAnimation(IUiPresenter *uiPresenter, std::function<void()> complete);
    void ShowAnimationInEditor() { ShowAnimation(nullptr, {}); }
    void HideAnimationInEditor() { HideAnimation(nullptr, {}); }
};

} // namespace game
