#pragma once
// Small lookups the production components share.

#include "game/config/currencies/CurrencyAmount.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {
class Canvas;
}

namespace game {

class ICameraProvider;
class ICurrencyController;

// Row min(level, count) - 1 of a per-level list; none for level 0 or below
// or an empty list (callers log the level themselves).
template <class Row> const Row *RowForLevel(const std::vector<Row> &rows, int32_t level) {
    if (level <= 0 || rows.empty())
        return nullptr;
    const auto count = static_cast<int32_t>(rows.size());
    return &rows[static_cast<size_t>(std::min(level, count) - 1)];
}

// The building canvas draws through the level's main camera; none without a provider.
void SetWorldCamera(engine::Canvas &canvas, ICameraProvider *cameraProvider);

// A row's amount written as {"id", "amount"} gets its currency definition;
// an unknown id is logged naming `objectName` and stays without one.
void BindCurrencyById(CurrencyAmountPtr &amount, ICurrencyController &currencyController, const std::string &owner,
                      const std::string &objectName);

} // namespace game
