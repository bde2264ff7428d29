/*
 * Drives a test purchase from a dropdown of catalog ids and displays the store, premium and GDPR
 * state. A purchase starts in StartPurchase, which swaps the buy button for a progress image, and
 * ends in PurchaseComplete or PurchaseFailure, which swap them back. The remembered dropdown
 * position links the steps: SelectedId turns it into a product id for both the purchase and the
 * acquired toggle. Construct must run before Initialize, which subscribes to the purchase
 * controller.
 */
#include "game/screens/console/UiDebugPurchaseView.h"

#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/monetisation/IPurchaseController.h"

#include "sdk/store/StoreTypes.h"
#include "sdk/vexolt/Vexolt.h"

#include "engine/kernel/Log.h"
#include "engine/kernel/Scheduler.h"
#include "engine/reactive/Subscription.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace game {
namespace {

constexpr std::string_view kOwner = "UiDebugPurchaseView";

std::string TrueFalse(bool value) {
    return value ? "True" : "False";
}

bool IsGdprApplicable() {
    // An answer the SDK does not have yet counts as not applicable, so the revoke button stays
    // hidden and a click on it does nothing.
    return sdk::Vexolt::isGdprApplicable().value_or(false);
}

} // namespace

void UiDebugPurchaseView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiDebugPurchaseView;
    registry.Type<U>("UiDebugPurchaseView")
        .Base<UiView>()
        .Field("dropdownSelectItem", &U::dropdownSelectItem)
        .Field("buttonPurchase", &U::buttonPurchase)
        .Field("textPurchaseStatus", &U::textPurchaseStatus)
        .Field("textIsPremium", &U::textIsPremium)
        .Field("textIsGdprApplicable", &U::textIsGdprApplicable)
        .Field("imageProcessIndicator", &U::imageProcessIndicator)
        .Field("buttonDisableGdpr", &U::buttonDisableGdpr)
        .Field("toggleHasAcquired", &U::toggleHasAcquired);
}

void UiDebugPurchaseView::Construct(engine::SignalBus &signalBus, IPurchaseController &purchaseController,
                                    IGameDataController &gameDataController, engine::Scheduler &scheduler) {
    _signalBus = &signalBus;
    _purchaseController = &purchaseController;
    _gameDataController = &gameDataController;
    _scheduler = &scheduler;
}

void UiDebugPurchaseView::Initialize() {
    OnShow().Subscribe([this](UiView *) { UpdateUi(); }).AddTo(Lifetime());
    if (engine::Button *button = buttonPurchase.Get())
        button->OnClick().Subscribe([this](engine::Unit) { StartPurchase(); }).AddTo(Lifetime());
    if (engine::Dropdown *dropdown = dropdownSelectItem.Get())
        dropdown->AddListener([this](int value) { DropdownSelectItemValueChange(value); });
    _purchaseController->OnPurchaseComplete()
        .Subscribe([this](const PurchaseStatus &status) {
            // Results that arrive while the tab is hidden are not drawn; UpdateUi resets the
            // indicator and rereads the state on the next show.
            if (IsShow())
                PurchaseComplete(status);
        })
        .AddTo(Lifetime());
    _purchaseController->OnPurchaseFail()
        .Subscribe([this](const PurchaseFailureStatus &status) {
            if (IsShow())
                PurchaseFailure(status);
        })
        .AddTo(Lifetime());
    if (engine::Button *button = buttonDisableGdpr.Get()) {
        button->OnClick()
            .Subscribe([](engine::Unit) {
                // Asked again at click time, because the button's visibility reflects only the
                // last UpdateIsGdpr call.
                if (IsGdprApplicable())
                    sdk::Vexolt::revokeGdprConsent();
            })
            .AddTo(Lifetime());
    }
}

void UiDebugPurchaseView::UpdateUi() {
    // Clears a progress state left by a purchase whose result arrived while the tab was hidden.
    ShowProcessIndicator(false);
    if (engine::Text *text = textPurchaseStatus.Get())
        text->text = "IsInitialized : " + TrueFalse(_purchaseController->IsInitialized());
    // The options must be filled before the acquired toggle is updated, because SelectedId looks
    // the id up in them.
    UpdateItems();
    UpdateAcquiredProduct();
    UpdatePremium();
    UpdateIsGdpr();
}

void UiDebugPurchaseView::ShowProcessIndicator(bool value) {
    // The image and the buy button are never set active together: while the indicator is on, the
    // button is off, which prevents a second click during a purchase.
    if (engine::Image *image = imageProcessIndicator.Get())
        image->GameObject().SetActive(value);
    if (engine::Button *button = buttonPurchase.Get())
        button->GameObject().SetActive(!value);
}

void UiDebugPurchaseView::UpdateItems() {
    engine::Dropdown *dropdown = dropdownSelectItem.Get();
    if (dropdown == nullptr)
        return;
    // Cleared before the store check, so an uninitialized store leaves an empty list. SelectedId
    // then fails and StartPurchase does nothing.
    dropdown->ClearOptions();
    if (!_purchaseController->IsInitialized())
        return;
    std::vector<std::string> ids;
    for (const sdk::ProductCatalogItem *item : _purchaseController->GetAllProducts()) {
        if (item != nullptr)
            ids.push_back(item->id);
    }
    dropdown->AddOptions(ids);
}

bool UiDebugPurchaseView::SelectedId(std::string &id) const {
    engine::Dropdown *dropdown = dropdownSelectItem.Get();
    // The remembered position can outlive the list it came from, so it is checked against the
    // current options. With 3 options, positions 0 to 2 pass and 3 is refused.
    if (dropdown == nullptr || _lastDropDown < 0 || _lastDropDown >= static_cast<int>(dropdown->Options().size()))
        return false;
    id = dropdown->Options()[static_cast<size_t>(_lastDropDown)];
    return true;
}

void UiDebugPurchaseView::UpdateAcquiredProduct() {
    std::shared_ptr<GameDataVo> data = _gameDataController->CurrentGameData();
    std::string id;
    engine::Toggle *toggle = toggleHasAcquired.Get();
    // Without a save, a toggle or a valid selection the toggle keeps its previous state.
    if (!data || toggle == nullptr || !SelectedId(id))
        return;
    const auto &bought = data->PurchasesProductId;
    // A save without a purchase list counts as not bought. The toggle is set without notifying
    // because it only mirrors the save.
    toggle->SetIsOnWithoutNotify(bought && std::find(bought->begin(), bought->end(), id) != bought->end());
}

void UiDebugPurchaseView::UpdatePremium() {
    if (engine::Text *text = textIsPremium.Get())
        text->text = "is premium :\n" + TrueFalse(sdk::Vexolt::isPremium());
}

void UiDebugPurchaseView::UpdateIsGdpr() {
    const bool isGdpr = IsGdprApplicable();
    if (engine::Text *text = textIsGdprApplicable.Get())
        text->text = "is Gdpr :\n" + TrueFalse(isGdpr);
    if (engine::Button *button = buttonDisableGdpr.Get())
        button->GameObject().SetActive(isGdpr);
}

void UiDebugPurchaseView::StartPurchase() {
    std::string id;
    if (!SelectedId(id))
        return;
    engine::Log::Info(kOwner, "StartPurchase");
    // The indicator and status text are set before the Purchase call, so a result delivered during
    // that call is not overwritten by them.
    ShowProcessIndicator(true);
    if (engine::Text *text = textPurchaseStatus.Get())
        text->text = "StartPurchase : " + id;
    _purchaseController->Purchase(id);
}

void UiDebugPurchaseView::DropdownSelectItemValueChange(int value) {
    // Stored first, since UpdateAcquiredProduct reads the position through SelectedId.
    _lastDropDown = value;
    UpdateAcquiredProduct();
}

void UiDebugPurchaseView::PurchaseComplete(const PurchaseStatus &status) {
    engine::Log::Info(kOwner, "PurchaseComplete ProductId = " + status.Data.ProductId);
    ShowProcessIndicator(false);
    if (engine::Text *text = textPurchaseStatus.Get())
        text->text = "PurchaseComplete : " + status.Data.ProductId;
    UpdateAcquiredProduct();
    UpdatePremiumNextFrame();
}

void UiDebugPurchaseView::PurchaseFailure(const PurchaseFailureStatus &status) {
    const std::string reason(sdk::ReasonName(status.PurchaseFailureReason));
    engine::Log::InfoF(kOwner, "PurchaseFailure PurchaseFailureReason = {0}", reason);
    ShowProcessIndicator(false);
    if (engine::Text *text = textPurchaseStatus.Get())
        text->text = "PurchaseFailure : " + reason;
    UpdateAcquiredProduct();
    UpdatePremiumNextFrame();
}

void UiDebugPurchaseView::UpdatePremiumNextFrame() {
    // Premium is read one frame later, outside the purchase callback. The lambda holds an object
    // reference instead of this, so a view that is gone by then is skipped.
    engine::ObjectRef<UiDebugPurchaseView> self(*this);
    auto call = std::make_shared<engine::CallHandle>(_scheduler->NextFrame([self] {
        if (UiDebugPurchaseView *view = self.Get())
            view->UpdatePremium();
    }));
    // Ties the pending call's handle to the view's lifetime.
    engine::Subscription(call).AddTo(Lifetime());
}

} // namespace game
