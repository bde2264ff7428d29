/*
 * Sells a market's resources from a panel that follows the exchanger zone. Entering the zone leads
 * to Open, which rebuilds the rows from that market's exchanges; Refresh then reads the balance
 * into the row and writes what a sale would credit. Exchange sells the amount stored by the last
 * Refresh, not a newly read balance, so the sale matches what the row shows. Balance changes
 * refresh the existing rows without rebuilding them.
 */
#include "game/screens/upgrades/UiItemSellViewPresenter.h"

#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/economy/production/IResourceExchangerAddedReactiveSystem.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/upgrades/ZonePanel.h"
#include "game/ui_framework/ExtensionsUi.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <memory>
#include <string>

namespace game {
namespace {

constexpr const char *kPlaceClose = "ad_interstitial_ui_market_close";

// An unknown currency keeps the previous icon, while the amount is written regardless.
void WriteCounter(UiCurrencyView *view, const CurrencyData *currency, int32_t amount) {
    if (view == nullptr)
        return;
    if (engine::Image *icon = view->icon.Get(); icon != nullptr && currency != nullptr)
        icon->sprite = currency->Icon();
    if (engine::Text *text = view->textAmount.Get())
        text->SetText(ExtensionsUi::FormatNumber(amount));
}

// Button and marker take opposite states from one flag, so they must be set together.
void SetButton(const engine::ObjectRef<engine::Button> &button, const engine::ObjectRef<engine::SceneObject> &empty,
               bool canSell) {
    if (engine::Button *target = button.Get())
        target->interactable = canSell;
    if (engine::SceneObject *marker = empty.Get())
        marker->SetActive(!canSell);
}

} // namespace

UiItemSellViewPresenter::UiItemSellViewPresenter(IResourceExchangerAddedReactiveSystem &exchangerSystem,
                                                 ICurrencyController &currencyController)
    : _exchangerSystem(exchangerSystem), _currencyController(currencyController) {}

void UiItemSellViewPresenter::Initialize() {
    UiPresenter::Initialize();
    UiItemSellView *view = View();
    if (view == nullptr)
        return;
    view->GameObject().SetActive(false);
    FollowZone(*this, *view, Disposables, _exchangerSystem.OnActivateZone(), _exchangerSystem.OnDeactivateZone(),
               {&view->buttonClose, &view->buttonCloseBack}, [this](GameEntity *entity) {
                   // An activation without an entity has no market to show, so the rows stay as
                   // they were.
                   if (entity != nullptr)
                       Open(*entity);
               });
    Disposables.Add(_currencyController.OnCurrencyChange().Subscribe([this](const std::string &) {
        CollectionUiItemSellItem *rows = View()->collectionUiItemSellItems.Get();
        // Rows are refreshed only on a shown panel that has been opened for a market still
        // present.
        if (!View()->IsShow() || _lastEntity.Get() == nullptr || rows == nullptr)
            return;
        for (UiItemSellItemView *row : rows->GetItems())
            Refresh(*row);
    }));
    Disposables.Add(
        view->OnHide().Subscribe([this](UiView *) { _signalBus->Fire(SignalShowInterstitial{kPlaceClose}); }));
}

void UiItemSellViewPresenter::Open(GameEntity &entity) {
    CollectionUiItemSellItem *rows = View() != nullptr ? View()->collectionUiItemSellItems.Get() : nullptr;
    _lastEntity = &entity;
    if (rows == nullptr)
        return;
    // Cleared before the market is looked up, so an entity without an exchanger leaves an empty
    // panel and not the rows of the previous market.
    rows->Clear();
    const OcResourceExchanger *market = entity.hasResourceExchanger() ? entity.resourceExchanger().Data.Get() : nullptr;
    if (market == nullptr)
        return;
    for (const ResourceExchangeData &exchange : market->ResourceExchangeData()) {
        const CurrencyData *source = _currencyController.GetCurrencyDataById(exchange.SourceCurrency);
        const CurrencyData *target = _currencyController.GetCurrencyDataById(exchange.TargetCurrency);
        // Both currencies must be known before a row exists, because Exchange builds its amounts
        // from them without checking again.
        if (source == nullptr || target == nullptr) {
            engine::Log::Error(kLogOwner, "the market " + market->ObjectName() + " sells " + exchange.SourceCurrency +
                                              " for " + exchange.TargetCurrency +
                                              ": a currency is unknown, the row is left out");
            continue;
        }
        UiItemSellItemView *row = rows->AddItem();
        if (row == nullptr)
            continue;
        // The row keeps the address of the exchange, not a copy, so the market's entry has to
        // outlive the row.
        row->resourceExchange = &exchange;
        if (engine::Image *icon = row->iconSource.Get())
            icon->sprite = source->Icon();
        if (engine::Image *icon = row->iconTarget.Get())
            icon->sprite = target->Icon();
        if (engine::Button *button = row->buttonExchange.Get()) {
            engine::ObjectRef<UiItemSellItemView> ref(*row);
            Disposables.Add(button->OnClick().Subscribe([this, ref] {
                if (ref && ref->buttonExchange && ref->buttonExchange->IsInteractable())
                    Exchange(*ref.Get(), false);
            }));
        }
        Refresh(*row);
    }
}

// The fraction is dropped, never rounded up: at a rate of 0.5, five units give 2.5 and credit 2,
// and one unit credits 0.
int32_t UiItemSellViewPresenter::Credit(const ResourceExchangeData &exchange, int32_t amount) {
    return static_cast<int32_t>(std::trunc(exchange.Rate * static_cast<float>(amount)));
}

void UiItemSellViewPresenter::Refresh(UiItemSellItemView &row) {
    const ResourceExchangeData *exchange = row.resourceExchange;
    if (exchange == nullptr)
        return;
    row.SelectedSourceAmount = _currencyController.GetAmount(exchange->SourceCurrency);
    const int32_t credit = Credit(*exchange, row.SelectedSourceAmount);
    const CurrencyData *target = _currencyController.GetCurrencyDataById(exchange->TargetCurrency);
    WriteCounter(row.targetCurrency.Get(), target, credit);
    // The truncated credit is doubled, not the amount sold: five units at 0.5 show 4 here, where
    // truncating after doubling would give 5. Exchange credits the reward the same way, as two
    // equal shares.
    WriteCounter(row.targetCurrencyReward.Get(), target, credit * 2);
    // Depends on the balance held, not on the credit, so one unit is enough to enable the buttons
    // at any rate.
    const bool canSell = row.SelectedSourceAmount >= 1;
    SetButton(row.buttonExchange, row.buttonExchangeEmpty, canSell);
    SetButton(row.buttonExchangeReward, row.buttonExchangeRewardEmpty, canSell);
}

void UiItemSellViewPresenter::Exchange(UiItemSellItemView &row, bool hasReward) {
    const ResourceExchangeData *exchange = row.resourceExchange;
    if (exchange == nullptr)
        return;
    const CurrencyData *source = _currencyController.GetCurrencyDataById(exchange->SourceCurrency);
    const CurrencyData *target = _currencyController.GetCurrencyDataById(exchange->TargetCurrency);
    // Copied before spending, because a balance change refreshes the shown rows and overwrites
    // SelectedSourceAmount. Both the amount spent and the credit must come from the same number.
    const int32_t sold = row.SelectedSourceAmount;
    auto spent = std::make_shared<CurrencyAmount>(source, sold);
    auto credited = std::make_shared<CurrencyAmount>(target, Credit(*exchange, sold));
    _currencyController.SpendCurrency(spent, true);
    // A rate below one may credit nothing for a single unit; the unit is sold all the same.
    if (credited->Amount() > 0) {
        // Each share is a separate amount object, which keeps the credited one for the event
        // below.
        for (int i = 0; i < (hasReward ? 2 : 1); ++i)
            _currencyController.AddCurrency(std::make_shared<CurrencyAmount>(target, credited->Amount()), true, false,
                                            false);
    }
    // Saving is requested only after both balances have changed, and the exchange is announced
    // last, even when the credit was zero.
    _signalBus->Fire(SignalSaveGame{});
    _onExchange.OnNext(CurrencyExchangeData{credited, spent});
}

} // namespace game
