/*
 * Registers the button fields of two popups and drives their show and hide through the views' own
 * animations. Both presenters switch the view off in Initialize and kill its tween before the base
 * Dispose. On the defeat side each connected button starts the animated hide, while the pause
 * signals hang on the show and hide events, so they follow the popup and not a particular button.
 * The restore button also requests a rewarded ad, and its callback heals the leader.
 */
#include "game/screens/battle/UiBattleResultPresenters.h"

#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/monetisation/IAdController.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace game {

void UiBattleResultLose::RegisterType(engine::TypeRegistry &registry) {
    using U = UiBattleResultLose;
    // The registered names are plain strings, separate from the members, so renaming a member in
    // C++ leaves its registered name as it was.
    registry.Type<U>("UiBattleResultLose")
        .Base<UiViewCanvasGroup>()
        .Field("buttonClose", &U::buttonClose)
        .Field("buttonNoThanks", &U::buttonNoThanks)
        .Field("buttonRestoreHp", &U::buttonRestoreHp);
}

void UiBattleResultWin::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiBattleResultWin>("UiBattleResultWin")
        .Base<UiViewCanvasGroup>()
        .Field("buttonClose", &UiBattleResultWin::buttonClose);
}

UiBattleResultLosePresenter::UiBattleResultLosePresenter(IAdController &adController,
                                                         ICharactersController &charactersController,
                                                         ICurrencyController &currencyController)
    : _adController(adController), _charactersController(charactersController),
      _currencyController(currencyController) {}

void UiBattleResultLosePresenter::Initialize() {
    UiPresenter::Initialize();
    UiBattleResultLose *view = View();
    // Without a view nothing is subscribed, so this presenter then fires no pause signal either.
    if (view == nullptr)
        return;
    view->GameObject().SetActive(false);
    if (engine::Button *close = view->buttonClose.Get())
        Disposables.Add(close->OnClick().Subscribe([this] { HideWithAnimation({}); }));
    if (engine::Button *restore = view->buttonRestoreHp.Get())
        Disposables.Add(restore->OnClick().Subscribe([this] { RestoreHp(); }));
    if (engine::Button *noThanks = view->buttonNoThanks.Get())
        Disposables.Add(noThanks->OnClick().Subscribe([this] { HideWithAnimation({}); }));
    Disposables.Add(OnShow().Subscribe([this](UiPresenter<> *) {
        _signalBus->Fire(SignalGamePause{true});
        // The offer is reported only to a player with no tickets: an amount of 0 sends the event,
        // 1 does not.
        if (_currencyController.GetTicketCurrencyAmount() <= 0)
            _signalBus->Fire(SignalAnalyticsCustomSend{"rewarded_offer", EventData{{"place", AdPlacement}}});
    }));
    Disposables.Add(OnHide().Subscribe([this](UiPresenter<> *) { _signalBus->Fire(SignalGamePause{false}); }));
}

void UiBattleResultLosePresenter::Dispose() {
    // The fade was started with this presenter as an argument, so it is stopped before the base
    // tears down.
    if (UiBattleResultLose *view = View())
        view->Tween.Kill();
    UiPresenter::Dispose();
}

void UiBattleResultLosePresenter::ShowWithAnimation(std::function<void()> complete) {
    // With no view, complete is dropped uncalled, so a caller must not depend on it to continue.
    if (UiBattleResultLose *view = View())
        view->ShowAnimation(this, std::move(complete));
}

// The hide itself, and with it the resume, comes at the end of the fade.
void UiBattleResultLosePresenter::HideWithAnimation(std::function<void()> complete) {
    if (UiBattleResultLose *view = View())
        view->HideAnimation(this, std::move(complete));
}

void UiBattleResultLosePresenter::RestoreHp() {
    // The popup starts closing first, so it goes away even when no ad is available; the ad request
    // does not wait for the fade.
    HideWithAnimation({});
    if (!_adController.IsRewardedAvailable(AdPlacement))
        return;
    _adController.ShowRewarded(
        AdPlacement,
        [this](bool success) {
            // The leader is looked up when the ad ends, not at the tap, because it may have
            // changed or gone by then. A failed ad and a missing leader both end here with nothing
            // restored.
            CharacterView *leader = success ? _charactersController.PlayerMain() : nullptr;
            if (leader == nullptr)
                return;
            leader->RestoreHp();
            leader->SetInvulnerabilityDamage();
        },
        true);
}

// Subscribes to nothing: unlike the defeat popup, this one neither pauses the game nor reacts to a
// button.
void UiBattleResultWinPresenter::Initialize() {
    UiPresenter::Initialize();
    if (UiBattleResultWin *view = View())
        view->GameObject().SetActive(false);
}

void UiBattleResultWinPresenter::Dispose() {
    if (UiBattleResultWin *view = View())
        view->Tween.Kill();
    UiPresenter::Dispose();
}

void UiBattleResultWinPresenter::ShowWithAnimation(std::function<void()> complete) {
    if (UiBattleResultWin *view = View())
        view->ShowAnimation(this, std::move(complete));
}

void UiBattleResultWinPresenter::HideWithAnimation(std::function<void()> complete) {
    if (UiBattleResultWin *view = View())
        view->HideAnimation(this, std::move(complete));
}

} // namespace game
