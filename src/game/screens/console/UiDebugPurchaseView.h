/*
 * Declares a view whose widgets are public object references and whose services arrive through
 * Construct. Initialize relies on those services, so it has to follow Construct. UpdateUi
 * refreshes the whole tab, while the narrower update methods let a dropdown change or a purchase
 * result redraw only what it affects.
 */
#pragma once
// The purchases tab of the developer console: buys any store product and
// shows the store's and the SDK's state.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class Button;
class Dropdown;
class Image;
class Scheduler;
class SignalBus;
class Text;
class Toggle;
class TypeRegistry;
} // namespace engine

namespace game {

class IGameDataController;
class IPurchaseController;
struct PurchaseFailureStatus;
struct PurchaseStatus;

class UiDebugPurchaseView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Dropdown> dropdownSelectItem;
    engine::ObjectRef<engine::Button> buttonPurchase;
    engine::ObjectRef<engine::Text> textPurchaseStatus;
    engine::ObjectRef<engine::Text> textIsPremium;
    engine::ObjectRef<engine::Text> textIsGdprApplicable;
    engine::ObjectRef<engine::Image> imageProcessIndicator;
    engine::ObjectRef<engine::Button> buttonDisableGdpr;
    engine::ObjectRef<engine::Toggle> toggleHasAcquired;

    void Construct(engine::SignalBus &signalBus, IPurchaseController &purchaseController,
                   IGameDataController &gameDataController, engine::Scheduler &scheduler);
    void Initialize();

    void UpdateUi();
    // True shows the progress image and hides the buy button; false does the reverse.
    void ShowProcessIndicator(bool value);
    void UpdateItems();
    void UpdateAcquiredProduct();
    void UpdatePremium();
    void UpdateIsGdpr();
    void StartPurchase();
    void DropdownSelectItemValueChange(int value);
    void PurchaseComplete(const PurchaseStatus &status);
    void PurchaseFailure(const PurchaseFailureStatus &status);

private:
    // The option's product id at `_lastDropDown`; false when there is none.
    bool SelectedId(std::string &id) const;
    void UpdatePremiumNextFrame();

    // Raw pointers that stay null until Construct stores the addresses of its arguments; this
    // class does not delete them.
    engine::SignalBus *_signalBus = nullptr;
    IPurchaseController *_purchaseController = nullptr;
    IGameDataController *_gameDataController = nullptr;
    engine::Scheduler *_scheduler = nullptr;
    // Starts at 0, so the first product counts as selected before the dropdown reports a change.
    int _lastDropDown = 0;
};

} // namespace game
