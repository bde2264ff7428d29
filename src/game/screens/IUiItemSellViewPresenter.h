#pragma once
// The market's sell panel as others follow it: every completed exchange.

#include "game/config/currencies/CurrencyAmount.h"

#include "engine/reactive/Observable.h"

namespace game {

// One exchange: what was credited and what was taken.
struct CurrencyExchangeData {
    CurrencyAmountPtr AddCurrency;
    CurrencyAmountPtr SpendCurrency;
};

class IUiItemSellViewPresenter {
public:
    virtual ~IUiItemSellViewPresenter() = default;

    // One item per exchange, after the balances changed and the save was asked for.
    virtual engine::Observable<CurrencyExchangeData> OnExchange() const = 0;
};

} // namespace game
