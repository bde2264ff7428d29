#pragma once
// Placeholder: the market's item sell panel as its listeners see it. The
// screens subsystem replaces it.

#include "game/config/currencies/CurrencyAmount.h"

#include "engine/reactive/Observable.h"

namespace game {

// One completed exchange: what it credited and what it took.
struct CurrencyExchangeData {
    CurrencyAmountPtr AddCurrency;
    CurrencyAmountPtr SpendCurrency;
};

class IUiItemSellViewPresenter {
public:
    virtual ~IUiItemSellViewPresenter() = default;

    virtual engine::Observable<CurrencyExchangeData> OnExchange() const = 0;
};

} // namespace game
