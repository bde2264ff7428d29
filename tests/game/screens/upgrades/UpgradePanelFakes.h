/*
 * Stands in for the services around the upgrade panels with plain fields that a test sets and
 * reads, so no real economy, camera or save is needed. The wallets and build zones write what is
 * asked of them into a journal the test lends them, so several doubles can share one ordered
 * record. CameraRun holds back the actions it is given until the test calls Run, which separates
 * what a panel does at once from what it leaves to the camera. Objects handed over by raw pointer
 * stay owned by the test and must outlive their use here.
 */
#pragma once
// Doubles the upgrade panels are tested with: a wallet whose price,
// affordability and tickets a test sets, recording every spend, and upgrade
// rules that answer as told.

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/upgrades/ICameraHighlightController.h"
#include "game/buildings/zones/IBuildTriggerZoneAddedReactiveSystem.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/NullCharactersController.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/RecordingCurrencyController.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/RequiredBuildingData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/IUpgradeProvider.h"
#include "game/core/providers/NullBuildingsProvider.h"
#include "game/monetisation/IRwUiOfferProvider.h"

#include "engine/reactive/Subject.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace upgrades_test {

// A price for every level below `maxLevel`; balances by currency id.
class PanelWallet final : public currency_test::RecordingCurrencyController {
public:
    std::vector<game::CurrencyAmountPtr> price;
    // When false, the price pointer handed back is null, whatever the price list holds.
    bool hasPrice = true;
    // The answer for any price list at all; spending does not change it.
    bool affordable = true;
    // One number behind all the ticket questions, and behind GetAmount for whatever id is asked.
    int32_t tickets = 0;
    std::vector<std::string> spent;

    // Hands out the address of the member list, not a copy, so the caller sees later changes to
    // price and must not keep the pointer beyond the wallet.
    bool HasUpgradePrice(game::GameEntity &, const std::vector<game::CurrencyAmountPtr> *&out) const override {
        out = hasPrice ? &price : nullptr;
        return hasPrice;
    }
    bool HasCurrency(const std::vector<game::CurrencyAmountPtr> &) const override { return affordable; }
    bool HasTickets() const override { return tickets > 0; }
    int32_t GetAmount(const std::string &) const override { return tickets; }
    const game::CurrencyData *GetTicketCurrencyData() const override { return ticket; }
    // Takes one ticket off, so with tickets at 1 the next HasTickets answers false. It is noted in
    // spent only, not in the journal.
    void SpendTicketReward() override {
        --tickets;
        spent.push_back("ticket");
    }
    int32_t GetTicketCurrencyAmount() const override { return tickets; }
    // The two records differ: spent keeps whether the sound was asked for, while the journal line
    // leaves it out.
    void SpendCurrency(const game::CurrencyAmountPtr &amount, bool playSound) override {
        spent.push_back(amount->ToString() + (playSound ? " with sound" : ""));
        if (journal != nullptr)
            journal->push_back("spend " + amount->ToString());
    }
    // Null until a test sets it, and returned as it is.
    const game::CurrencyData *ticket = nullptr;
    std::vector<std::string> *journal = nullptr; // spends join it when set
};

// canUpgrade answers both whether an upgrade is allowed and whether a next level exists, so the
// two cannot be told apart here. The building requirement is set separately through required.
class FakeUpgrades final : public game::IUpgradeProvider {
public:
    bool canUpgrade = true;
    // Null means nothing is required. The row handed out below points into this object, so
    // replacing it ends the life of earlier rows.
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

// Balances by currency id over the shipped currencies, each change announced
// as the service does; spends and credits join the journal when one is set.
class BalanceWallet final : public currency_test::RecordingCurrencyController {
public:
    // An id without an entry counts as a balance of zero.
    std::map<std::string, int32_t> balance;
    int32_t tickets = 0;
    engine::Subject<std::string> changed;
    std::vector<std::string> *journal = nullptr;
    // Must be set before currency data is looked up, since it is used without a null check.
    game::GameConfig *config = nullptr;

    const game::CurrencyData *GetCurrencyDataById(const std::string &id) const override {
        return config->CurrencyData().contains(id) ? config->CurrencyData().at(id) : nullptr;
    }
    engine::Observable<std::string> OnCurrencyChange() const override { return changed.AsObservable(); }
    // Looks up with find, so asking about an unknown id does not add it to the map.
    int32_t GetAmount(const std::string &id) const override {
        auto found = balance.find(id);
        return found != balance.end() ? found->second : 0;
    }
    // An amount without a currency cannot be paid. A balance equal to the amount is enough: 40
    // held pays for 40.
    bool HasCurrency(const CurrencyAmount &amount) const override {
        return amount.Currency() != nullptr && GetAmount(amount.Currency()->Id()) >= amount.Amount();
    }
    bool HasTickets() const override { return tickets > 0; }
    int32_t GetTicketCurrencyAmount() const override { return tickets; }
    // The journal line goes in before the balance changes and is announced, so lines written by
    // listeners to that change come after it.
    void SpendCurrency(const CurrencyAmountPtr &amount, bool playSound) override {
        Note("spend " + amount->ToString() + (playSound ? " with sound" : ""));
        Change(amount->Currency()->Id(), -amount->Amount());
    }
    // A credit with sound and neither skip flag leaves a plain "add" line. Any other combination
    // gets " odd" at the end, so a test comparing lines notices the unusual flags.
    void AddCurrency(const CurrencyAmountPtr &amount, bool playSound, bool skipConverted, bool skipAnalytics) override {
        Note("add " + amount->ToString() + (playSound && !skipConverted && !skipAnalytics ? "" : " odd"));
        Change(amount->Currency()->Id(), amount->Amount());
    }
    // The balance is updated before the announcement, so a listener that reads GetAmount gets the
    // new value. An id seen for the first time starts from zero: a change of 5 leaves 5.
    void Change(const std::string &id, int32_t by) {
        balance[id] += by;
        changed.OnNext(id);
    }

private:
    void Note(const std::string &line) {
        if (journal != nullptr)
            journal->push_back(line);
    }
};

// The streams of a zone system that publishes a building's entity.
template <class TZoneSystem> class ZoneStreams final : public TZoneSystem {
public:
    // A test plays the zone by calling OnNext on one of these. The base given as TZoneSystem has
    // to declare both stream getters.
    engine::Subject<game::GameEntity *> activate, deactivate;
    engine::Observable<game::GameEntity *> OnActivateZone() const override { return activate.AsObservable(); }
    engine::Observable<game::GameEntity *> OnDeactivateZone() const override { return deactivate.AsObservable(); }
};

// Overrides just the question for the main player and leaves the rest to the null controller. The
// pointer is null until set and is not owned.
class Leader final : public game::NullCharactersController {
public:
    game::CharacterView *leader = nullptr;
    game::CharacterView *PlayerMain() const override { return leader; }
};

// The player-level scaling doubles the base amount.
class DoublingOffers final : public game::IRwUiOfferProvider {
public:
    game::UiOfferDataChest GetUiOfferDataChest() override { return {}; }
    // The fraction is cut off before doubling: 2.5 becomes 2 and then 4, not 5.
    int32_t GetSmartRewardAmountByPlayerLevel(float value, const std::string &) override {
        return static_cast<int32_t>(value) * 2;
    }
};

class CastleBuildings final : public game::NullBuildingsProvider {
public:
    // Returned by reference, so an entity pushed in later is seen by whoever asks next.
    EntityList unlock, upgrade;
    const EntityList &GetUnlockByCastleLevelUp() override { return unlock; }
    const EntityList &GetUpgradeByCastleLevelUp() override { return upgrade; }
};

// Upgrade rules that refuse the buildings named.
class NamedRules final : public game::IUpgradeProvider {
public:
    // Compared by address, so a refusal concerns that one entity and not others set up alike.
    std::set<const game::GameEntity *> refused;
    bool CanUpgrade(game::GameEntity &entity, bool &hasNextLevel) override {
        hasNextLevel = !refused.contains(&entity);
        return hasNextLevel;
    }
    bool HasNextLevel(game::GameEntity &entity) override { return !refused.contains(&entity); }
    // A required building does not stand in the way here; a refusal comes solely from the set
    // above.
    bool CheckRequiredBuildings(game::GameEntity &, const game::RequiredBuildingData *&row) override {
        row = nullptr;
        return true;
    }
};

// The camera queue as it behaves: a building already waiting keeps its first
// action, every return action runs once the run is back.
class CameraRun final : public game::ICameraHighlightController {
public:
    struct Visit {
        game::BuildingView *building;
        ArrivalAction action;
    };
    std::vector<Visit> visits;
    // Kept apart from visits because a building queued twice is visited once but still brings both
    // of its return actions.
    std::vector<std::function<void()>> returns;

    // Counts the waiting visits only. Run empties the list first, so an action asking during the
    // run is told zero unless something new was queued.
    int32_t BuildingsQueueCount() const override { return static_cast<int32_t>(visits.size()); }
    bool HasMoveProcess() const override { return !visits.empty(); }
    void AddInQueue(game::BuildingView &building, ArrivalAction action, std::function<void()> onReturn) override {
        if (onReturn)
            returns.push_back(std::move(onReturn));
        if (std::none_of(visits.begin(), visits.end(), [&](const Visit &v) { return v.building == &building; }))
            visits.push_back({&building, std::move(action)});
    }
    // Flies to every building, then back.
    void Run() {
        // Both lists are taken out before any action runs. An action may queue more visits, and
        // adding to the vector being walked could invalidate the loop; this way the new ones wait
        // for the next Run. The clear calls leave the moved-from members definitely empty.
        std::vector<Visit> run = std::move(visits);
        std::vector<std::function<void()>> back = std::move(returns);
        visits.clear();
        returns.clear();
        // Arrivals come before returns, so whatever a return action does, such as saving or
        // opening the next level, finds the buildings already changed.
        for (Visit &visit : run)
            visit.action(*visit.building);
        for (auto &action : back)
            action();
    }
    // The callback is dropped, here and in MoveCameraToTarget, so code that waits for one of these
    // moves does not continue under this double.
    void MoveCameraToMainPlayer(std::function<void()>) override {}
    engine::Tween MoveCameraToTarget(engine::Transform &, std::function<void()>) override { return {}; }
    void SpawnVfxUpgradeAvailable(game::GameEntity &) override {}
    void InputPlayerBlocked(bool) override {}
};

class BuildZones final : public game::IBuildTriggerZoneAddedReactiveSystem {
public:
    // Must be set before Build is called, because Build writes through it unchecked.
    std::vector<std::string> *journal = nullptr;
    // The entity needs a building view. The building goes to level 1 before the line is written,
    // and the line ends in " skipped" when the first animation was to be left out.
    void Build(game::GameEntity &entity, bool skipFirstAnimation) override {
        game::BuildingView *building = entity.buildingView().BuildingView.Get();
        building->SetLevel(1);
        journal->push_back("build " + building->Name() + (skipFirstAnimation ? " skipped" : ""));
    }
    void HideTriggerZone(game::GameEntity &) override {}
    void SetAccumulatedProgressAmount(game::GameEntity &, int32_t, const std::string &) override {}
    void ShowAnimation(game::GameEntity &, bool) override {}
};

} // namespace upgrades_test
