/*
 * Runs the small upgrade panel of a production building. Open checks that a next price exists,
 * stores the building and the price, and fills in buttons, stats and the blocking marker. Paid
 * clicks and watched advertisements both pass through UpgradableEntity into LevelUp, which signals
 * the upgrade, charges if needed, and then reopens or closes the panel depending on whether the
 * building's trigger zone is still active. _hasUpgrade remembers an upgrade so that Close does not
 * ask for another interstitial.
 */
#include "game/screens/upgrades/UiButtonsUpgradeViewPresenter.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcProductionCharacter.h"
#include "game/buildings/zones/OcUpgradeTrigger.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/RequiredBuildingData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/IUpgradeProvider.h"
#include "game/monetisation/IAdController.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/ui_framework/ExtensionsUi.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {
namespace {

constexpr const char *kPlaceClose = "ad_interstitial_ui_barrack_close";
constexpr const char *kPlaceUpgraded = "ad_interstitial_event_building_upgraded";

void WriteText(const engine::ObjectRef<engine::Text> &text, const std::string &value) {
    if (engine::Text *target = text.Get())
        target->SetText(value);
}

void SetInteractable(const engine::ObjectRef<engine::Button> &button, bool value) {
    if (engine::Button *target = button.Get())
        target->interactable = value;
}

// Any missing link, from the component to the zone, counts as not shown, and LevelUp then closes
// the panel.
bool IsZoneShown(GameEntity &entity) {
    const OcUpgradeTrigger *trigger = entity.hasUpgradeTrigger() ? entity.upgradeTrigger().Data.Get() : nullptr;
    const TriggerZone *zone = trigger != nullptr ? trigger->UpgradeTriggerZone() : nullptr;
    return zone != nullptr && zone->GameObject().ActiveInHierarchy();
}

} // namespace

UiButtonsUpgradeViewPresenter::UiButtonsUpgradeViewPresenter(ICurrencyController &currencyController,
                                                             IAdController &adController,
                                                             IUpgradeProvider &upgradeProvider)
    : _currencyController(currencyController), _adController(adController), _upgradeProvider(upgradeProvider) {}

void UiButtonsUpgradeViewPresenter::Initialize() {
    UiPresenter::Initialize();
    UiButtonsUpgradeView *view = View();
    if (view == nullptr)
        return;
    view->GameObject().SetActive(false);
    if (engine::Button *paid = view->buttonUpgrade.Get())
        Disposables.Add(paid->OnClick().Subscribe([this] {
            // The button is looked up again at click time, and a click on one that Open disabled
            // is ignored.
            engine::Button *button = View()->buttonUpgrade.Get();
            if (button != nullptr && button->IsInteractable())
                ButtonUpgrade();
        }));
    if (engine::Button *free = view->buttonUpgradeFree.Get())
        Disposables.Add(free->OnClick().Subscribe([this] { FreeUpgrade(); }));
    // The advertisement offer is reported only to players without tickets.
    Disposables.Add(view->OnShow().Subscribe([this](UiView *) {
        if (_currencyController.GetTicketCurrencyAmount() <= 0)
            _signalBus->Fire(SignalAnalyticsCustomSend{"rewarded_offer", EventData{{"place", AdPlacement}}});
    }));
}

// Shows the panel for a building or refreshes it after an upgrade. Without a price there is
// nothing to sell, so the panel closes; after the last level LevelUp reaches this branch with
// _hasUpgrade already true, and no closing interstitial follows.
void UiButtonsUpgradeViewPresenter::Open(GameEntity &entity, bool hasUpgradeBeforeOpen) {
    UiButtonsUpgradeView *view = View();
    if (view == nullptr)
        return;
    const std::vector<CurrencyAmountPtr> *price = nullptr;
    if (!_currencyController.HasUpgradePrice(entity, price) || price == nullptr) {
        Close();
        return;
    }
    bool hasNextLevel = false;
    const bool canUpgrade = _upgradeProvider.CanUpgrade(entity, hasNextLevel);
    if (engine::SceneObject *marker = view->maxLevelGameObject.Get())
        marker->SetActive(!canUpgrade);
    const RequiredBuildingData *required = nullptr;
    // The level is written only when another building is the obstacle. CheckRequiredBuildings runs
    // only after a refusal and fills in the requirement.
    if (!canUpgrade && !_upgradeProvider.CheckRequiredBuildings(entity, required) && required != nullptr)
        WriteText(view->textLevelNumber, std::to_string(required->Level));
    _hasUpgrade = hasUpgradeBeforeOpen;
    // This keeps a pointer to the list, not a copy, so it is valid only as long as its owner keeps
    // that list; LevelUp copies it before anything can change.
    _price = price;
    _entity = &entity;
    view->ShowAnimation(this, {});

    // Only the first entry is displayed, while the balance check below and the charge in LevelUp
    // use the whole list.
    if (UiCurrencyView *counter = view->currencyView.Get(); counter != nullptr && !price->empty()) {
        const CurrencyAmount &first = *price->front();
        if (engine::Image *icon = counter->icon.Get(); icon != nullptr && first.Currency() != nullptr)
            icon->sprite = first.Currency()->Icon();
        if (engine::Text *amount = counter->textAmount.Get())
            amount->SetText(ExtensionsUi::FormatNumber(first.Amount()));
    }
    // A building the rules block is never bought, whatever the balance.
    SetInteractable(view->buttonUpgrade, canUpgrade && _currencyController.HasCurrency(*price));
    // The free upgrade ignores the balance but follows the same rules as the paid one.
    SetInteractable(view->buttonUpgradeFree, canUpgrade);
    ShowStats(entity);
}

// A building that produces characters compares its unit limit now and after the upgrade. Any other
// compares levels: level 3 shows 3 and 4, and a building without a view shows 0 and 1.
void UiButtonsUpgradeViewPresenter::ShowStats(GameEntity &entity) {
    UiButtonsUpgradeView &view = *View();
    if (const OcProductionCharacter *production =
            entity.hasProductionCharacter() ? entity.productionCharacter().Data.Get() : nullptr) {
        WriteText(view.statCaption, "Max units");
        WriteText(view.statCurrent, std::to_string(production->GetMaxUnits()));
        WriteText(view.statNext, std::to_string(production->GetMaxUnitsNext()));
        return;
    }
    const BuildingView *building = entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
    const int32_t level = building != nullptr ? building->Level() : 0;
    WriteText(view.statCaption, "Level");
    WriteText(view.statCurrent, std::to_string(level));
    WriteText(view.statNext, std::to_string(level + 1));
}

// Does nothing while the panel is hidden, so LevelUp and Open can call it freely without repeating
// the interstitial.
void UiButtonsUpgradeViewPresenter::Close() {
    UiButtonsUpgradeView *view = View();
    if (view == nullptr || !view->IsShow())
        return;
    view->HideAnimation(this, {});
    if (!_hasUpgrade)
        _signalBus->Fire(SignalShowInterstitial{kPlaceClose});
}

void UiButtonsUpgradeViewPresenter::ButtonUpgrade() {
    if (GameEntity *entity = UpgradableEntity("a paid upgrade"))
        LevelUp(*entity, false);
}

// The building is checked before the advertisement, so none is shown in vain, and again
// afterwards, because it may have changed or disappeared while the advertisement ran.
void UiButtonsUpgradeViewPresenter::FreeUpgrade() {
    if (UpgradableEntity("a free upgrade") == nullptr || !_adController.IsRewardedAvailable(AdPlacement))
        return;
    _adController.ShowRewarded(AdPlacement, [this](bool success) {
        if (!success)
            return;
        if (GameEntity *entity = UpgradableEntity("a free upgrade"))
            LevelUp(*entity, true);
    });
}

// Reads the stored building afresh on each call, so a building that has gone is refused with the
// same warning as a blocked one.
GameEntity *UiButtonsUpgradeViewPresenter::UpgradableEntity(const char *what) {
    GameEntity *entity = _entity.Get();
    bool hasNextLevel = false;
    if (entity != nullptr && _upgradeProvider.CanUpgrade(*entity, hasNextLevel))
        return entity;
    engine::Log::Warning(kLogOwner, std::string(what) + " refused: the building cannot be upgraded");
    return nullptr;
}

// Expects a building that UpgradableEntity has just approved, since it makes no check of its own.
// The flag is set first because both Open and Close below may depend on it.
void UiButtonsUpgradeViewPresenter::LevelUp(GameEntity &entity, bool isFree) {
    _hasUpgrade = true;
    // The price of the level before this upgrade: the receiver may move the
    // building on to the next row's list.
    const std::vector<CurrencyAmountPtr> price = _price != nullptr ? *_price : std::vector<CurrencyAmountPtr>{};
    _signalBus->Fire(SignalStartBuildingUpgrade{&entity});
    if (!isFree) {
        // Charges the copied list entry by entry, so the player pays the price that was on display
        // even if the building has already moved on.
        for (const CurrencyAmountPtr &amount : price)
            _currencyController.SpendCurrency(amount, true);
        _signalBus->Fire(SignalShowInterstitial{kPlaceUpgraded});
    }
    // The zone is checked after the signal, which may have switched it off; the panel stays open
    // only while the zone is active.
    if (IsZoneShown(entity))
        Open(entity, true);
    else
        Close();
}

} // namespace game
