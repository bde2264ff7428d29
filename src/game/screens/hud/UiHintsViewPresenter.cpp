/*
 * Turns each request for a hint into the same sequence: show the hints screen, fill in one child
 * view, then arrange its end through a fade, a scheduler call or a delayed tween. Captions go
 * through StartCaption and FadeOutCaption, while the upgrade and purchase hints wait for the
 * length of their animator clip. All of them share _hintTween, so each replaces the tween before
 * it. Initialize must run first, since it hides the children and subscribes to the signal by which
 * other screens close an open hint.
 */
#include "game/screens/hud/UiHintsViewPresenter.h"

#include "game/config/tables/UiSettings.h"
#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/ui_framework/UiViewExtensions.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ActiveSwitch.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <utility>

namespace game {
namespace {

constexpr float kDefaultStay = 2.0f;
constexpr float kRewardFxLife = 3.0f;
constexpr const char *kUpgradeClip = "UpgradeIndicator";

} // namespace

UiHintsViewPresenter::UiHintsViewPresenter(const UiSettings *settings, engine::Scheduler *scheduler)
    : _settings(settings), _scheduler(scheduler) {}

void UiHintsViewPresenter::Initialize() {
    UiPresenter::Initialize();
    UiHintsView *view = View();
    if (view == nullptr)
        return;
    UiViewExtensions::EnableButtonEffects(*view);
    // As the last sibling, the hints are drawn over the other screens under the same parent.
    view->GetTransform().SetAsLastSibling();
    SetActive(view->ImageHintBackground.Get(), false);
    if (engine::SceneObject *fx = view->rewardFx.Get())
        fx->SetActive(false);
    Hide();
    if (engine::Transform *root = view->Root.Get()) {
        for (int i = 0; i < root->ChildCount(); ++i) {
            engine::SceneObject &child = root->GetChild(i).GameObject();
            // Only direct children that carry a UiView report clicks, but every direct child
            // starts inactive, which HasActive relies on.
            if (UiView *hint = child.GetComponent<UiView>())
                UiViewExtensions::AddSignalClick(*hint, *_signalBus);
            child.SetActive(false);
        }
    }
    Disposables.Add(
        _signalBus->GetStream<SignalShowView>().Subscribe([this](const SignalShowView &s) { OnShowView(s); }));
}

void UiHintsViewPresenter::Dispose() {
    // The pending tween and calls capture this presenter, so they are stopped before the base
    // class is disposed.
    _hintTween.Kill();
    _closeDisposable.Cancel();
    _closeNextFrame.Cancel();
    UiPresenter::Dispose();
}

bool UiHintsViewPresenter::HasActive() const {
    UiHintsView *view = View();
    engine::Transform *root = view != nullptr ? view->Root.Get() : nullptr;
    if (root == nullptr)
        return false;
    for (int i = 0; i < root->ChildCount(); ++i) {
        // Tests visibility through the whole hierarchy, so a child that is itself active under a
        // hidden parent does not count.
        if (root->GetChild(i).GameObject().ActiveInHierarchy())
            return true;
    }
    return false;
}

void UiHintsViewPresenter::OnShowView(const SignalShowView &signal) {
    // A signal about the hints screen itself is ignored, otherwise showing a hint could close that
    // same hint.
    if (signal.View == View() || !HasActive())
        return;
    CancelAutomaticHide();
    // Several screens opening in one frame share a single pending close; the handle stays active
    // until that call is done.
    if (_scheduler != nullptr && !_closeNextFrame.IsActive())
        _closeNextFrame = _scheduler->NextFrame([this] { FullHide(); });
}

void UiHintsViewPresenter::FullHide() {
    UiHintsView *view = View();
    if (view == nullptr)
        return;
    // The background and the children are switched off individually, so that no old hint is still
    // active when the screen is next shown.
    SetActive(view->ImageHintBackground.Get(), false);
    if (engine::Transform *root = view->Root.Get()) {
        for (int i = 0; i < root->ChildCount(); ++i)
            root->GetChild(i).GameObject().SetActive(false);
    }
    Hide();
}

// Returns null when the caption view is missing, and then `faded` is not called. Otherwise `faded`
// runs after the fade-in, or before this method returns if the view lacks its body or canvas
// group.
UiHintSimpleNotificationView *UiHintsViewPresenter::StartCaption(const std::string &caption,
                                                                 std::function<void()> faded) {
    Show();
    UiHintsView *view = View();
    UiHintSimpleNotificationView *hint = view != nullptr ? view->hintSimpleNotificationView.Get() : nullptr;
    if (hint == nullptr)
        return nullptr;
    if (engine::Text *text = hint->textCaption.Get())
        text->SetText(caption);
    hint->Show(true);
    // The old timed hide must be cancelled before the fade starts: `faded` can run at once and
    // schedule a new one in the same handle, which a later cancel would remove.
    CancelAutomaticHide();
    _hintTween.Kill();
    if (hint->Body.Get() != nullptr && hint->CanvasGroup.Get() != nullptr)
        _hintTween = UiViewExtensions::FadeIn(hint, *hint->Body, *hint->CanvasGroup, std::move(faded));
    else if (faded)
        faded();
    return hint;
}

UiHintSimpleNotificationView *UiHintsViewPresenter::ShowSimpleHint(const std::string &caption) {
    return StartCaption(caption, {});
}

UiHintSimpleNotificationView *UiHintsViewPresenter::ShowSimpleHint(const std::string &caption, float delay,
                                                                   std::function<void()> complete) {
    // Only exactly 0 selects the configured stay. A delay of 5 gives 5 s, while 0 without settings
    // gives 2 s.
    const float stay =
        delay != 0.0f ? delay : (_settings != nullptr ? _settings->HintDurationShowSeconds() : kDefaultStay);
    return StartCaption(caption, [this, stay, complete = std::move(complete)]() mutable {
        if (_scheduler == nullptr)
            return;
        // The fade time is taken out of the stay, so a 2 s stay with a fade of 0.5 s would wait
        // 1.5 s here. A stay shorter than the fade, or a negative one, gives a wait of 0.
        const double wait = std::max(0.0f, stay - UiViewExtensions::FadeTime);
        _closeDisposable = _scheduler->Delay(wait, engine::TimeKind::Scaled, [this, complete] {
            // The screen is hidden before `complete` runs, so a callback that shows another hint
            // is not undone by this Hide.
            FadeOutCaption([this, complete] {
                Hide();
                if (complete)
                    complete();
            });
        });
    });
}

void UiHintsViewPresenter::FadeOutCaption(std::function<void()> complete) {
    _hintTween.Kill();
    UiHintsView *view = View();
    UiHintSimpleNotificationView *hint = view != nullptr ? view->hintSimpleNotificationView.Get() : nullptr;
    // With nothing to fade, `complete` still runs at once, so the callers' Hide is not lost.
    if (hint == nullptr || hint->CanvasGroup.Get() == nullptr) {
        if (complete)
            complete();
        return;
    }
    _hintTween = UiViewExtensions::FadeOut(hint, *hint->CanvasGroup, std::move(complete));
}

void UiHintsViewPresenter::HideSimpleHint() {
    FadeOutCaption([this] { Hide(); });
}

void UiHintsViewPresenter::ShowRewardFx() {
    UiHintsView *view = View();
    engine::SceneObject *fx = view != nullptr ? view->rewardFx.Get() : nullptr;
    engine::SceneManager *scenes = fx != nullptr ? fx->Manager() : nullptr;
    if (scenes == nullptr)
        return;
    // The original stays inactive as a template and each call gets its own copy. The copy hangs
    // beside the hints screen, not inside it, so hiding the screen does not cut the effect short.
    engine::SceneObject *copy = scenes->Instantiate(*fx, view->GetTransform().Parent());
    if (copy == nullptr)
        return;
    copy->SetActive(true);
    scenes->Destroy(*copy, kRewardFxLife);
}

void UiHintsViewPresenter::ShowUpgradeBuilding(const std::string &caption) {
    Show();
    UiHintsView *view = View();
    UiHintUpgradeBuildingView *hint = view != nullptr ? view->hintUpgradeBuildingView.Get() : nullptr;
    if (hint == nullptr)
        return;
    // The stay follows the clip, so changing the clip's length changes how long the hint is shown.
    const float stay = AnimationHelperStatic::GetAnimationDuration(hint->animator.Get(), kUpgradeClip);
    if (engine::Text *text = hint->textCaption.Get())
        text->SetText(caption);
    _hintTween.Kill();
    // Off and on again restarts the ribbon's animation.
    hint->Hide();
    hint->Show(true);
    // The delayed call keeps a reference that it checks again at the end, because the view may be
    // gone by then.
    engine::ObjectRef<UiHintUpgradeBuildingView> ref(hint);
    _hintTween = UiViewExtensions::Runner().DelayedCall(stay, [this, ref] {
        if (UiHintUpgradeBuildingView *shown = ref.Get())
            shown->Hide();
        Hide();
    });
    // Runs on unscaled time, so this hint also closes while the game's time is stopped, unlike the
    // timed caption.
    _hintTween.SetIgnoreTimeScale(true);
}

void UiHintsViewPresenter::ShowPurchaseShopItem(int32_t amount, const engine::Sprite *icon,
                                                std::function<void()> complete) {
    Show();
    UiHintsView *view = View();
    UiPurchasedShopItemView *item = view != nullptr ? view->hintPurchasedShopItemView.Get() : nullptr;
    if (item == nullptr) {
        // A missing item view must still answer the caller, who may be waiting for `complete` to
        // go on.
        if (complete)
            complete();
        return;
    }
    view->GetTransform().SetAsLastSibling();
    item->Show(true);
    if (engine::Text *text = item->textItem.Get())
        text->SetText("+" + std::to_string(amount));
    if (engine::Image *image = item->icon.Get())
        image->sprite = icon;
    const float stay = AnimationHelperStatic::GetAnimationDuration(item->animator.Get(), item->animationClipName);
    // A delayed hide left from an earlier hint would otherwise close the screen while this item is
    // showing.
    _hintTween.Kill();
    engine::ObjectRef<UiPurchasedShopItemView> ref(item);
    _hintTween = UiViewExtensions::Runner().DelayedCall(stay, [this, ref, complete = std::move(complete)] {
        if (UiPurchasedShopItemView *shown = ref.Get())
            shown->Hide();
        // As with the caption, hiding comes before `complete`, so the callback may open a new
        // hint.
        Hide();
        if (complete)
            complete();
    });
    _hintTween.SetIgnoreTimeScale(true);
}

void UiHintsViewPresenter::CloseHint(UiView &hint) {
    hint.GameObject().SetActive(false);
    Hide();
}

} // namespace game
