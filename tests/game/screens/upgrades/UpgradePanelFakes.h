#pragma once
// Doubles the upgrade panels are tested with: a wallet whose price,
// affordability and tickets a test sets, recording every spend, and upgrade
// rules that answer as told.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/currencies/RecordingCurrencyController.h"
#include "game/config/tables/RequiredBuildingData.h"
#include "game/core/providers/IUpgradeProvider.h"

#include <memory>
#include <string>
#include <vector>

namespace upgrades_test {

// A price for every level below `maxLevel`; balances by currency id.
class PanelWallet final : public currency_test::RecordingCurrencyController {
public:
    std::vector<game::CurrencyAmountPtr> price;
    bool hasPrice = true;
    bool affordable = true;
    int32_t tickets = 0;
    std::vector<std::string> spent;

    bool HasUpgradePrice(game::GameEntity &, const std::vector<game::CurrencyAmountPtr> *&out) const override {
        out = hasPrice ? &price : nullptr;
        return hasPrice;
    }
    bool HasCurrency(const std::vector<game::CurrencyAmountPtr> &) const override { return affordable; }
    bool HasTickets() const override { return tickets > 0; }
    int32_t GetAmount(const std::string &) const override { return tickets; }
    const game::CurrencyData *GetTicketCurrencyData() const override { return ticket; }
    void SpendTicketReward() override {
        --tickets;
        spent.push_back("ticket");
    }
    int32_t GetTicketCurrencyAmount() const override { return tickets; }
    void SpendCurrency(const game::CurrencyAmountPtr &amount, bool playSound) override {
        spent.push_back(amount->ToString() + (playSound ? " with sound" : ""));
        if (journal != nullptr)
            journal->push_back("spend " + amount->ToString());
    }
    const game::CurrencyData *ticket = nullptr;
    std::vector<std::string> *journal = nullptr; // spends join it when set
};

class FakeUpgrades final : public game::IUpgradeProvider {
public:
    bool canUpgrade = true;
    std::unique_ptr<game::RequiredBuildingData> required;
    bool CanUpgrade(game::GameEntity &, bool &hasNextLevel) override {
        hasNextLevel = canUpgrade;
        return canUpgrade;
    }
    bool HasNextLevel(game::GameEntity &) override { return canUpgrade; }
    bool CheckRequiredBuildings(game::GameEntity &, const game::RequiredBuildingData *&row) override {
        row = required.get();
        return required == nullptr;
    }
};

} // namespace upgrades_test
