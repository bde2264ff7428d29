/*
 * Forwards effect requests to the view and fills in the top bar's collect point where the caller
 * names no target. View and target are looked up on each call, so a request made while either is
 * missing is dropped. Only the overload that takes a callback reports back in that case.
 */
#include "game/screens/hud/UiFxViewPresenter.h"

#include "game/screens/hud/UiPlayerResourcesView.h"

#include <utility>

namespace game {

UiFxViewPresenter::UiFxViewPresenter(UiPlayerResourcesView *playerResourcesView) {
    // Copies the reference, not the position, so effects aim at wherever the point is when they
    // are requested. With no top bar it stays empty.
    if (playerResourcesView != nullptr)
        _coinsRectTransform = playerResourcesView->CollectPoint;
}

void UiFxViewPresenter::ShowCollectSimpleAnimation(int amount, const engine::Sprite *icon, glm::vec3 position) {
    UiFxView *view = View();
    engine::Transform *target = _coinsRectTransform.Get();
    if (view != nullptr && target != nullptr)
        view->CollectSimpleAnimation(amount, icon, position, *target, {});
}

void UiFxViewPresenter::ShowCollectAdvanceAnimation(int amount, const engine::Sprite *icon,
                                                    engine::Transform &rectSource) {
    if (engine::Transform *target = _coinsRectTransform.Get())
        ShowCollectAdvanceAnimation(amount, icon, rectSource, *target, {});
}

engine::Sequence UiFxViewPresenter::ShowCollectAdvanceAnimation(int amount, const engine::Sprite *icon,
                                                                engine::Transform &source, engine::Transform &target,
                                                                std::function<void()> complete) {
    UiFxView *view = View();
    // Runs `complete` at once, so a caller waiting for the burst is not left hanging, and returns
    // an empty sequence.
    if (view == nullptr) {
        if (complete)
            complete();
        return {};
    }
    return view->CollectAdvanceAnimation(amount, icon, source, target, std::move(complete));
}

void UiFxViewPresenter::ShowSpendingAnimation(int amount, const engine::Sprite *icon, glm::vec3 position) {
    // Needs no collect point, so it works without the top bar too.
    if (UiFxView *view = View())
        view->SpendingAnimation(amount, icon, position, {});
}

} // namespace game
