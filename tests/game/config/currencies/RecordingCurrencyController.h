/*
 * Stands in for the currency service so that tests can check what was added or flown to the
 * resource panel without real balances. Those two calls append their arguments to the public
 * vectors added and flown, in call order. The other members do nothing or give empty, zero, false
 * or null answers, apart from the definition lookup, which builds definitions on demand. Recorded
 * calls do not feed back into the answers: after an add, GetAmount still returns 0.
 */
#pragma once
// A currency service double for the level services' tests.

#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"

#include "engine/reactive/Subject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace currency_test {

// Records every AddCurrency and SpendToResourcePanel call; the rest answers nothing.
class RecordingCurrencyController : public game::ICurrencyController {
public:
    // One AddCurrency call with its flags as they arrived, so a test can check the options a
    // caller chose as well as the amount.
    struct Added {
        game::CurrencyAmountPtr amount;
        bool playSound;
        bool skipConverted;
        bool skipSendAnalytics;
    };
    std::vector<Added> added;
    struct Flown {
        game::CurrencyAmountPtr amount;
        // A bare pointer that is not owned: it can be compared with the expected root, but
        // followed only while that transform lives.
        engine::Transform *root;
    };
    std::vector<Flown> flown;

    // This override declares no default arguments, so a call on the concrete type has to spell out
    // all three flags, while a call through the interface uses any defaults declared there.
    void AddCurrency(const game::CurrencyAmountPtr &amount, bool playSound, bool skipConverted,
                     bool skipSendAnalytics) override {
        added.push_back({amount, playSound, skipConverted, skipSendAnalytics});
    }

    using CurrencyAmountPtr = game::CurrencyAmountPtr;
    using CurrencyAmount = game::CurrencyAmount;
    using CurrencyBalanceTable = game::CurrencyBalanceTable;
    using CurrencyDataTable = game::CurrencyDataTable;
    using LootPieces = game::LootPieces;
    using UiCurrencyView = game::UiCurrencyView;
    using LootAnimation = game::LootAnimation;
    using TriggerZone = game::TriggerZone;
    using StockZone = game::StockZone;
    using CharacterView = game::CharacterView;
    using GameEntity = game::GameEntity;

    // Init and change share one subject, as do spend and add below. No method here publishes to
    // either, so subscribing works but brings no values.
    engine::Observable<std::string> OnCurrencyInit() const override { return _names.AsObservable(); }
    engine::Observable<std::string> OnCurrencyChange() const override { return _names.AsObservable(); }
    engine::Observable<CurrencyAmountPtr> OnCurrencySpend() const override { return _amounts.AsObservable(); }
    engine::Observable<CurrencyAmountPtr> OnCurrencyAdd() const override { return _amounts.AsObservable(); }
    const CurrencyBalanceTable &Currencies() const override { return _balances; }
    void SpendCurrency(const CurrencyAmountPtr &, bool) override {}
    void SpendCurrencies(const std::vector<CurrencyAmountPtr> &, bool) override {}
    void SetCurrency(const CurrencyAmountPtr &) override {}
    // A definition for every id but "Unknown".
    const game::CurrencyData *GetCurrencyDataById(const std::string &id) const override {
        // Gives tests an id whose lookup fails, to drive the missing-definition path of the code
        // that asks.
        if (id == "Unknown")
            return nullptr;
        // The entry is created on the first request and then reused, so repeated lookups of an id
        // give the same pointer. For the id Xp the identity is made of Game/Currency/Xp and Xp.
        // The definition belongs to this object and dies with it, and it does not show up in
        // CurrencyData().
        auto &definition = _byId[id];
        if (!definition) {
            definition = std::make_unique<game::CurrencyData>();
            definition->SetIdentity("Game/Currency/" + id, id);
        }
        return definition.get();
    }
    const game::CurrencyData *GetBallistaXpCurrencyData() const override { return nullptr; }
    const game::CurrencyData *GetTicketCurrencyData() const override { return nullptr; }
    int32_t GetTicketCurrencyAmount() const override { return 0; }
    // Fails without writing the output argument, so the caller's value stays. HasUpgradePrice
    // below treats its price pointer the same way.
    bool TryParseCurrency(const std::string &, int32_t, CurrencyAmountPtr &) const override { return false; }
    const CurrencyDataTable &CurrencyData() const override { return _definitions; }
    bool HasCurrency(const CurrencyAmount &) const override { return false; }
    bool HasCurrency(const std::string &) const override { return false; }
    // False even for an empty price list, so nothing counts as affordable here.
    bool HasCurrency(const std::vector<CurrencyAmountPtr> &) const override { return false; }
    bool HasTickets() const override { return false; }
    int32_t GetAmount(const game::CurrencyData &) const override { return 0; }
    int32_t GetAmount(const std::string &) const override { return 0; }
    // The sequence stubs that take callbacks drop them without running them, so code that waits
    // for a callback to continue makes no progress under this double.
    engine::Sequence SpendGradualResources(UiCurrencyView &, const CurrencyAmountPtr &, const glm::vec3 &,
                                           engine::Transform *, std::function<void(UiCurrencyView &, LootAnimation &)>,
                                           std::function<void(UiCurrencyView &)>) override {
        return {};
    }
    engine::Sequence SpendToResourcePanel(const CurrencyAmountPtr &amount, engine::Transform *root) override {
        // The call is noted when the sequence is requested, whether or not the caller goes on to
        // play it.
        flown.push_back({amount, root});
        return {};
    }
    engine::Sequence SpendGradualToResourcePanel(const CurrencyAmountPtr &, engine::Transform *,
                                                 std::function<void(LootAnimation &)>) override {
        return {};
    }
    engine::Sequence PlayerMainAddCurrency(const CurrencyAmountPtr &, const glm::vec3 &, engine::Transform *,
                                           std::function<void()>, std::function<void(int32_t)>) override {
        return {};
    }
    engine::Sequence DropCurrencyByLootList(const LootPieces &, engine::Transform *, bool,
                                            std::function<void(LootAnimation &)>) override {
        return {};
    }
    engine::Sequence DropCurrencyByLootListInCurrencyView(UiCurrencyView &, const LootPieces &, engine::Transform *,
                                                          bool, std::function<void(UiCurrencyView &, LootAnimation &)>,
                                                          std::function<void(UiCurrencyView &)>) override {
        return {};
    }
    engine::Sequence DropCurrencyLoot(LootAnimation &, engine::Transform *, bool,
                                      std::function<void(LootAnimation &)>) override {
        return {};
    }
    engine::Sequence AddToDropZone(TriggerZone &, StockZone *, engine::Transform *, engine::Transform *,
                                   const CurrencyAmountPtr &, std::function<void()>,
                                   std::function<void(LootAnimation &)>, int32_t, int32_t) override {
        return {};
    }
    engine::Sequence GetSetCurrencyLootListByZone(TriggerZone &, const LootPieces &, engine::Transform *, bool,
                                                  std::function<void()>, std::function<void(LootAnimation &)>,
                                                  std::function<void(LootAnimation &)>, bool) override {
        return {};
    }
    // No loot object is made, so a caller under test receives null and has to check before using
    // the result.
    LootAnimation *DropOnTheGround(const CurrencyAmountPtr &, const glm::vec3 &, bool) override { return nullptr; }
    void DropInCharacterStack(const CurrencyAmountPtr &, const glm::vec3 &, CharacterView &) override {}
    void DropLootInGround(const CurrencyAmountPtr &, const glm::vec3 &, bool, int32_t) override {}
    bool HasUpgradePrice(GameEntity &, const std::vector<CurrencyAmountPtr> *&) const override { return false; }
    CurrencyAmountPtr GetConverted(const CurrencyAmountPtr &) const override { return nullptr; }
    void ClearDataDropZoneStockData(const std::string &, const CurrencyAmount &) override {}
    void SaveAddToDropZoneStockData(const StockZone &, const CurrencyAmountPtr &) override {}
    void ClearAllDataDropZoneStockData(const std::string &) override {}
    void SpendTicketReward() override {}
    std::string GetCaptionLocalize(const game::CurrencyData &) override { return {}; }

private:
    engine::Subject<std::string> _names;
    engine::Subject<game::CurrencyAmountPtr> _amounts;
    game::CurrencyBalanceTable _balances = game::NewTable<std::string, int32_t>();
    game::CurrencyDataTable _definitions;
    // Mutable because the const lookup fills it on demand. Each definition sits behind its own
    // unique_ptr, so adding further ids does not move those already handed out.
    mutable std::map<std::string, std::unique_ptr<game::CurrencyData>> _byId;
};

} // namespace currency_test
