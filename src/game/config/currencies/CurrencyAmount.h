#pragma once
// A quantity of one currency: prices, rewards, yields, stock piles and flying
// pieces are all amounts. Holders share one amount through std::shared_ptr;
// an amount is equal only to itself, and hashes by identity so that a change
// of units never loses it in a hashed set.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace game {

class CurrencyData;

class CurrencyAmount {
public:
    // The only constructor; every amount gets a fresh random guid.
    CurrencyAmount(const CurrencyData *currency, int32_t amount);

    // The stored id when set, else the definition's id, else "".
    std::string Id() const;
    void SetId(std::string id);

    const CurrencyData *Currency() const { return _currency; }
    int32_t Amount() const { return _amount; }
    const std::string &Guid() const { return _guid; }

    // Valid only while it refers to a definition; an amount read back from
    // the save carries just an id and must be resolved first.
    bool IsValid() const { return _currency != nullptr; }

    // Used when a pending credit is rebuilt from the save.
    void SetNewGuid(std::string guid);

    // Change the units in place, without bounds (wrapping as 32-bit).
    void AddAmount(int32_t value);
    void RemoveAmount(int32_t value);
    void SetAmount(int32_t value);
    bool CanRemoveAmount(int32_t value) const;

    // True when this amount's definition has the same id as `currency`.
    bool IseEquivalent(const CurrencyData *currency) const;

    // "{id} : {units}".
    std::string ToString() const;

    // Identity: the same object, nothing else.
    bool operator==(const CurrencyAmount &other) const { return this == &other; }
    size_t HashCode() const { return std::hash<const void *>{}(this); }

private:
    std::string _id;
    const CurrencyData *_currency;
    int32_t _amount;
    std::string _guid;
};

using CurrencyAmountPtr = std::shared_ptr<CurrencyAmount>;

} // namespace game

template <> struct std::hash<game::CurrencyAmount> {
    size_t operator()(const game::CurrencyAmount &amount) const noexcept { return amount.HashCode(); }
};
