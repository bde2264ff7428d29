/*
 * Hides the banner at start, then on request shows it, measures its clip and schedules one delayed
 * call that hides it and reports completion.
 */
#include "game/screens/offers/UiPurchasedNoAdsViewPresenter.h"

#include "game/core/scenes/AnimationHelperStatic.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"

namespace game {

void UiPurchasedNoAdsViewPresenter::Initialize() {
    UiPresenter::Initialize();
    if (UiPurchasedNoAdsView *view = View())
        view->GameObject().SetActive(false);
}

void UiPurchasedNoAdsViewPresenter::Dispose() {
    _hide.Kill();
    UiPresenter::Dispose();
}

void UiPurchasedNoAdsViewPresenter::OpenAndHideAfterPlayAnimation(std::function<void()> complete) {
    UiPurchasedNoAdsView *view = View();
    Show();
    if (view != nullptr)
        view->GetTransform().SetAsLastSibling();
    // Without a view the length is 0, so the completion is still scheduled.
    const float length =
        view != nullptr ? AnimationHelperStatic::GetAnimationDuration(view->animator.Get(), view->animationClipName)
                        : 0.0f;
    // Opening again drops the earlier pending call together with its completion, so just the
    // latest one runs.
    _hide.Kill();
    _hide = UiViewExtensions::Runner().DelayedCall(length, [this, complete = std::move(complete)] {
        Hide();
        if (complete)
            complete();
    });
}

} // namespace game
