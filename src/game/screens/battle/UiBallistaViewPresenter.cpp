/*
 * Puts the ballista system's orders on the HUD and turns clicks on the attack button into OnAttack
 * events. Initialize reads the label's original colour, hides the panel and subscribes to the
 * button; after that the setters change the view directly. Three separate conditions hold back a
 * press: the active flag, the button's interactable state, and a running show animation, which a
 * filled _buttonTween stands for.
 */
#include "game/screens/battle/UiBallistaViewPresenter.h"

#include "game/ui_framework/UiViewCanvasGroup.h"

#include "engine/anim/Animator.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

void UiBallistaViewPresenter::Initialize() {
    UiPresenter::Initialize();
    UiBallistaView *view = View();
    if (view == nullptr)
        return;
    // Read before SetInteractableAttackButton can repaint the label; that method restores this
    // copy when the button becomes interactable again.
    if (engine::Text *label = view->textButtonAttack.Get())
        _startTextAttackColor = label->color;
    Hide();
    if (engine::Button *attack = view->buttonAttack.Get())
        Disposables.Add(attack->OnClick().Subscribe([this] { Press(); }));
}

void UiBallistaViewPresenter::Dispose() {
    // The completion of the show animation captures this presenter, so it must not run after
    // disposal.
    if (_buttonTween)
        _buttonTween->Kill();
    UiPresenter::Dispose();
}

void UiBallistaViewPresenter::Press() {
    if (_isAttackButtonActive && !_buttonTween && IsAttackButtonInteractable())
        _onAttack.OnNext(engine::Unit{});
}

bool UiBallistaViewPresenter::IsAttackButtonShow() const {
    engine::Button *attack = View() != nullptr ? View()->buttonAttack.Get() : nullptr;
    return attack != nullptr && attack->GameObject().ActiveSelf();
}

bool UiBallistaViewPresenter::IsAttackButtonInteractable() const {
    engine::Button *attack = View() != nullptr ? View()->buttonAttack.Get() : nullptr;
    return attack != nullptr && attack->interactable;
}

void UiBallistaViewPresenter::SetBulletStorage(int count) {
    UiBallistaView *view = View();
    if (view == nullptr)
        return;
    if (engine::SceneObject *root = view->ammoRoot.Get())
        root->SetActive(true);
    CollectionAmmoBombItem *bombs = view->collectionAmmoBombItem.Get();
    if (bombs == nullptr)
        return;
    // Clearing first makes the call set the row and not extend it: 3 and then 5 gives five bombs.
    // A count of 0 or below leaves the row empty, with its root still switched on.
    bombs->Clear();
    for (int i = 0; i < count; ++i)
        bombs->AddItem();
}

void UiBallistaViewPresenter::ShowPanel() {
    Show();
}

void UiBallistaViewPresenter::HidePanel() {
    Hide();
    // Fired on each call, even if the panel was hidden already. Initialize calls Hide itself and
    // so asks for no interstitial at start.
    _signalBus->Fire(SignalShowInterstitial{kPlaceClose});
}

void UiBallistaViewPresenter::ShowAttackButton(bool value, bool useAnimation) {
    UiBallistaView *view = View();
    // While a show animation runs the request is dropped, not queued, so a hide asked for in that
    // time has to be asked for again.
    if (_buttonTween || view == nullptr)
        return;
    engine::Button *attack = view->buttonAttack.Get();
    UiViewCanvasGroup *animated = view->buttonAttackUiView.Get();
    const bool shown = IsAttackButtonShow();
    if (value && !shown) {
        if (!useAnimation || animated == nullptr) {
            if (attack != nullptr)
                attack->GameObject().SetActive(true);
            return;
        }
        if (attack != nullptr)
            attack->GameObject().SetActive(true);
        animated->GameObject().SetActive(true);
        // The completion empties _buttonTween, which lets presses through and lifts the guard at
        // the top of this method.
        _buttonTween = animated->ShowAnimation(nullptr, [this] { _buttonTween.reset(); });
    } else if (!value && shown) {
        if (!useAnimation || animated == nullptr) {
            // The pointer needs no check: shown is true only if IsAttackButtonShow found the
            // button.
            attack->GameObject().SetActive(false);
            return;
        }
        engine::ObjectRef<UiViewCanvasGroup> ref(*animated);
        animated->HideAnimation(nullptr, [ref] {
            if (UiViewCanvasGroup *target = ref.Get())
                target->GameObject().SetActive(false);
        });
    }
}

void UiBallistaViewPresenter::SetInteractableAttackButton(bool value) {
    UiBallistaView *view = View();
    if (view == nullptr)
        return;
    if (engine::Button *attack = view->buttonAttack.Get())
        attack->interactable = value;
    if (engine::Text *label = view->textButtonAttack.Get())
        label->color = value ? _startTextAttackColor : view->colorTextInteractable;
}

// The index counts from the end of the row: with 5 bombs, 5 picks position 0 and 1 picks position
// 4. The item stays in the collection after its trigger is set, so the size, and with it this
// mapping, holds for the following shots. Without a collection the count is 0 and every index is
// rejected before bombs is used.
void UiBallistaViewPresenter::RemoveFromBulletStorage(int index) {
    CollectionAmmoBombItem *bombs = View() != nullptr ? View()->collectionAmmoBombItem.Get() : nullptr;
    const int count = bombs != nullptr ? static_cast<int>(bombs->GetItems().size()) : 0;
    // Positions count - index; 0 and above the count fall outside the row.
    if (index < 1 || index > count) {
        engine::Log::Warning(kLogOwner, "no bomb for index " + std::to_string(index) + " of " + std::to_string(count));
        return;
    }
    UiAmmoBombItem *bomb = bombs->GetItems()[static_cast<size_t>(count - index)];
    if (engine::Animator *animator = bomb != nullptr ? bomb->animator.Get() : nullptr)
        animator->SetTrigger(bomb->trigger);
}

} // namespace game
