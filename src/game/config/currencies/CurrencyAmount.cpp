/*
 * Does the arithmetic, naming and comparison for a single amount. Sums are formed in 64 bits, and
 * AddAmount and RemoveAmount then cut them back to 32, while CanRemoveAmount tests the uncut
 * difference. Removal does not consult that test, so a caller that must not go below zero asks
 * first.
 */
#include "game/config/currencies/CurrencyAmount.h"

#include "game/config/currencies/CurrencyData.h"

#include "engine/kernel/Log.h"
#include "engine/scene/Random.h"

namespace game {
namespace {

// Units change without bounds; 32-bit wrap keeps that defined.
int32_t Wrap(int64_t value) {
    // 2147483647 + 1 arrives as 2147483648 and leaves as -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

} // namespace

CurrencyAmount::CurrencyAmount(const CurrencyData *currency, int32_t amount)
    : _currency(currency), _amount(amount), _guid(engine::NewGuid()) {}

std::string CurrencyAmount::Id() const {
    if (!_id.empty())
        return _id;
    if (_currency != nullptr)
        return _currency->Id();
    return {};
}

void CurrencyAmount::SetId(std::string id) {
    _id = std::move(id);
}

void CurrencyAmount::SetNewGuid(std::string guid) {
    _guid = std::move(guid);
}

void CurrencyAmount::AddAmount(int32_t value) {
    _amount = Wrap(int64_t{_amount} + value);
}

void CurrencyAmount::RemoveAmount(int32_t value) {
    _amount = Wrap(int64_t{_amount} - value);
}

void CurrencyAmount::SetAmount(int32_t value) {
    _amount = value;
}

bool CurrencyAmount::CanRemoveAmount(int32_t value) const {
    return int64_t{_amount} - value >= 0;
}

bool CurrencyAmount::IseEquivalent(const CurrencyData *currency) const {
    // The id given to SetId plays no part here, so an amount without a definition matches nothing.
    return _currency != nullptr && currency != nullptr && _currency->Id() == currency->Id();
}

std::string CurrencyAmount::ToString() const {
    return engine::Log::Format("{0} : {1}", _currency != nullptr ? _currency->Id() : std::string(), _amount);
}

} // namespace game
