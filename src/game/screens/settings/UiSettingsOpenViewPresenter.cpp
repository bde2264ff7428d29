/*
 * Drives a small panel of buttons through a view that is looked up again on each use and may be
 * missing. Presses flow out through two subjects, while the gear button calls the settings
 * presenter directly. The no-ads button has a staged entrance: AnimationNoAdShowFly hides its
 * parts, StartFly moves a prototype onto it a frame later, and LandFly uncovers the real button
 * and fires the effects. The pending frame call and the running tween link these stages, and
 * Dispose stops both.
 */
#include "game/screens/settings/UiSettingsOpenViewPresenter.h"

#include "game/config/tables/ConfigIAP.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/screens/offers/ScreenParts.h"
#include "game/screens/settings/UiSettingsNoAds.h"
#include "game/screens/settings/UiSettingsViewPresenter.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {
namespace {

constexpr float kFlyDuration = 1.0f;
constexpr float kFxLife = 1.0f;

using screen_parts::SetActive;

// A press reaches its subject only while the button takes presses.
void PublishOnRelease(engine::Button *button, engine::Subject<engine::Unit> &subject,
                      engine::CompositeDisposable &disposables) {
    // A missing button adds no subscription, so its subject then stays silent.
    if (button == nullptr)
        return;
    engine::ObjectRef<engine::Button> ref(button);
    // The subject is captured by reference and so must outlive the subscription. The button is
    // looked up again at press time, since it may be gone by then.
    disposables.Add(button->OnPointerUpAsObservable().Subscribe([ref, &subject] {
        engine::Button *pressed = ref.Get();
        if (pressed != nullptr && pressed->IsInteractable())
            subject.OnNext({});
    }));
}

} // namespace

UiSettingsOpenViewPresenter::UiSettingsOpenViewPresenter(UiSettingsViewPresenter *settingsViewPresenter,
                                                         GameConfig &gameConfig, engine::Scheduler &scheduler)
    : _settingsViewPresenter(settingsViewPresenter), _gameConfig(gameConfig), _scheduler(scheduler) {}

void UiSettingsOpenViewPresenter::Initialize() {
    UiPresenter::Initialize();
    UiSettingsOpenView *view = View();
    if (view == nullptr)
        return;
    // The shop button stays hidden until ShowShopButton or the no-ads entrance turns it on.
    SetActive(view->buttonShop.Get(), false);
    SetActive(view->buttonTickets.Get(), false);
    if (engine::Button *settings = view->buttonSettings.Get())
        Disposables.Add(settings->OnPointerUpAsObservable().Subscribe([this] { ButtonSettings(); }));
    // NoAd() may give null and PublishOnRelease accepts null, so one missing button does not stop
    // the other from being wired.
    PublishOnRelease(NoAd() != nullptr ? NoAd()->button.Get() : nullptr, _noAdPressed, Disposables);
    PublishOnRelease(view->buttonShop.Get(), _shopPressed, Disposables);
}

void UiSettingsOpenViewPresenter::Dispose() {
    // Both callbacks hold a bare this, so they are stopped before the base is disposed; otherwise
    // StartFly or LandFly could run on a presenter already torn down.
    _flyNextFrame.Cancel();
    _fly.Kill();
    UiPresenter::Dispose();
}

void UiSettingsOpenViewPresenter::ShowPanel() {
    if (UiSettingsOpenView *view = View())
        view->Show(true);
}

void UiSettingsOpenViewPresenter::HidePanel() {
    if (UiSettingsOpenView *view = View())
        view->Hide();
}

void UiSettingsOpenViewPresenter::ShowNoAdsButton(bool value) {
    UiSettingsNoAds *noAd = NoAd();
    if (noAd == nullptr)
        return;
    noAd->GameObject().SetActive(value);
    // Hiding ends here: the interactable flag is left as it was and no trigger is sent.
    if (!value)
        return;
    // PublishOnRelease drops presses on a button that is not interactable, so each showing makes
    // it pressable again.
    if (noAd->button.Get() != nullptr)
        noAd->button->interactable = true;
    // View() needs no check here, because NoAd() returned an object and that takes a view.
    if (engine::Animator *animator = View()->animatorNoAd.Get())
        animator->SetTrigger("show");
}

void UiSettingsOpenViewPresenter::ShowShopButton(bool value) {
    engine::Button *shop = ShopButton();
    if (shop == nullptr)
        return;
    shop->GameObject().SetActive(value);
    if (value)
        shop->interactable = true;
}

void UiSettingsOpenViewPresenter::AnimationNoAdShowFly() {
    UiSettingsOpenView *view = View();
    UiSettingsNoAds *noAd = NoAd();
    if (view == nullptr || noAd == nullptr)
        return;
    // The button is active while its icon and rootSale are off, so the flying prototype seems to
    // bring them along when LandFly turns them back on.
    noAd->GameObject().SetActive(true);
    if (noAd->icon.Get() != nullptr)
        noAd->icon->SetEnabled(false);
    if (noAd->rootSale.Get() != nullptr)
        noAd->rootSale->SetActive(false);
    // The shop object goes on with its image off; LandFly turns the image on only when the
    // configuration has the shop enabled.
    SetActive(view->buttonShop.Get(), true);
    if (view->imageButtonShop.Get() != nullptr)
        view->imageButtonShop->SetEnabled(false);
    // A repeated call replaces the pending start, so two calls within one frame lead to one
    // StartFly.
    _flyNextFrame.Cancel();
    _flyNextFrame = _scheduler.NextFrame([this] { StartFly(); });
}

void UiSettingsOpenViewPresenter::StartFly() {
    UiSettingsOpenView *view = View();
    UiSettingsNoAds *noAd = NoAd();
    engine::Transform *prototype = view != nullptr ? view->noAdsButtonPrototype.Get() : nullptr;
    // With nothing to move, the entrance skips to its end state, so the icon hidden by
    // AnimationNoAdShowFly still comes back when only the prototype is missing.
    if (noAd == nullptr || prototype == nullptr) {
        LandFly();
        return;
    }
    prototype->GameObject().SetActive(true);
    // Without a start marker the flight begins wherever the prototype stands.
    if (engine::Transform *start = view->noAdsButtonPrototypeStartPosition.Get())
        prototype->SetPosition(start->Position());
    // An earlier flight is stopped first, or two tweens would pull the same prototype. The target
    // position is read here, one frame after the button was activated.
    _fly.Kill();
    _fly = engine::MoveTo(UiViewExtensions::Runner(), *prototype, noAd->GetTransform().Position(), kFlyDuration);
    _fly.OnComplete([this] { LandFly(); });
}

void UiSettingsOpenViewPresenter::LandFly() {
    UiSettingsOpenView *view = View();
    UiSettingsNoAds *noAd = NoAd();
    if (view == nullptr || noAd == nullptr)
        return;
    // The prototype goes and the real icon appears in the same call, so one replaces the other
    // without a gap.
    if (view->noAdsButtonPrototype.Get() != nullptr)
        view->noAdsButtonPrototype->GameObject().SetActive(false);
    if (noAd->icon.Get() != nullptr)
        noAd->icon->SetEnabled(true);
    if (noAd->rootSale.Get() != nullptr)
        noAd->rootSale->SetActive(true);
    if (view->animatorNoAd.Get() != nullptr)
        view->animatorNoAd->SetTrigger(view->triggerShowNoAds);
    engine::SceneObject *fx = view->fxNoAdEnable.Get();
    if (fx != nullptr)
        fx->SetActive(true);
    // GetConfigIAPData may give null, which counts as a shop that is off.
    const ConfigIAP *iap = _gameConfig.GetConfigIAPData();
    if (iap != nullptr && iap->ShopEnabled()) {
        if (view->imageButtonShop.Get() != nullptr)
            view->imageButtonShop->SetEnabled(true);
        if (view->animatorShop.Get() != nullptr)
            view->animatorShop->SetTrigger(view->triggerShowShop);
    }
    // The effect is looked up again when the delay ends, so one destroyed in the meantime is
    // skipped.
    engine::ObjectRef<engine::SceneObject> fxRef(fx);
    engine::Tween off = UiViewExtensions::Runner().DelayedCall(kFxLife, [fxRef] {
        if (engine::SceneObject *effect = fxRef.Get())
            effect->SetActive(false);
    });
    engine::TieTo(off, view->GameObject());
}

void UiSettingsOpenViewPresenter::HideNoAdsButtonWithAnimation() {
    UiSettingsOpenView *view = View();
    if (view == nullptr)
        return;
    engine::Animator *animator = view->animatorNoAd.Get();
    if (animator != nullptr)
        animator->SetTrigger(view->triggerHideNoAds);
    const float length = AnimationHelperStatic::GetAnimationDuration(animator, view->hideNoAdsAnimationClipName);
    // A length of zero or less leaves no clip to wait for, so the button is hidden at once. A
    // length of 0.5 delays ShowNoAdsButton(false) by 0.5, which lets the clip play first.
    if (length <= 0.0f) {
        ShowNoAdsButton(false);
        return;
    }
    engine::Tween hide = UiViewExtensions::Runner().DelayedCall(length, [this] { ShowNoAdsButton(false); });
    engine::TieTo(hide, view->GameObject());
}

// Null when either the view or its buttonNoAd is missing, so callers test one pointer for both
// cases.
UiSettingsNoAds *UiSettingsOpenViewPresenter::NoAd() {
    UiSettingsOpenView *view = View();
    return view != nullptr ? view->buttonNoAd.Get() : nullptr;
}

engine::Button *UiSettingsOpenViewPresenter::ShopButton() {
    UiSettingsOpenView *view = View();
    return view != nullptr ? view->buttonShop.Get() : nullptr;
}

void UiSettingsOpenViewPresenter::ButtonSettings() {
    if (_settingsViewPresenter != nullptr)
        _settingsViewPresenter->Open();
}

} // namespace game
