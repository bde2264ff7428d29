#pragma once
// The panels no level registers, on their shipped templates, over the battle
// screens' fixture: buildings made in the test, a wallet that keeps balances,
// answers prices by entity and announces balance changes, and zone streams
// a test drives.

#include "game/screens/battle/BattleScreensFixture.h"

#include "game/buildings/IBuildingsController.h"
#include "game/characters/CharacterView.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/kernel/Log.h"
#include "engine/reactive/Subject.h"

#include "engine/ui/Sprite.h"
#include <functional>

#include <map>
#include <string>
#include <vector>

namespace unregistered_test {

using battle_screens_test::Journal;

// Balances by id, an upgrade price per entity, and the balance-change stream.
class PriceWallet final : public currency_test::RecordingCurrencyController {
public:
    // The journal is held by reference, so it must outlive the wallet.
    explicit PriceWallet(Journal &journal) : _journal(journal) {}
    std::map<std::string, int32_t> balance;
    // Keyed by the address of the entity, so two entities of the same kind can have different
    // prices, and an entity not listed has none.
    std::map<const game::GameEntity *, std::vector<game::CurrencyAmountPtr>> prices;
    int32_t tickets = 0;
    engine::Subject<std::string> changed;

    engine::Observable<std::string> OnCurrencyChange() const override { return changed.AsObservable(); }
    // Nothing checks that the balance covers the amount, and nothing is announced on the change
    // stream. Spending 5 Gold from a balance of 3 leaves -2 and writes "spend Gold 5", with "
    // silent" added when no sound is asked for.
    void SpendCurrency(const game::CurrencyAmountPtr &amount, bool playSound) override {
        balance[amount->Id()] -= amount->Amount();
        _journal.push_back("spend " + amount->Id() + " " + std::to_string(amount->Amount()) +
                           (playSound ? "" : " silent"));
    }
    void Set(const std::string &id, int32_t amount) {
        // The balance is stored before the id goes out, because a subscriber that reads GetAmount
        // inside its handler must see the new value.
        balance[id] = amount;
        changed.OnNext(id);
    }
    int32_t GetAmount(const game::CurrencyData &currency) const override { return GetAmount(currency.Id()); }
    int32_t GetAmount(const std::string &id) const override {
        // Uses find because the method is const and operator[] would insert the missing id. An
        // unknown id counts as zero.
        auto found = balance.find(id);
        return found != balance.end() ? found->second : 0;
    }
    bool HasCurrency(const game::CurrencyAmount &amount) const override {
        return GetAmount(amount.Id()) >= amount.Amount();
    }
    // Each amount is compared with the balance on its own and they are not added up: two entries
    // of 5 Gold pass with a balance of 5. An empty list passes.
    bool HasCurrency(const std::vector<game::CurrencyAmountPtr> &amounts) const override {
        for (const game::CurrencyAmountPtr &amount : amounts)
            if (!HasCurrency(*amount))
                return false;
        return true;
    }
    // On success the out parameter points into the prices map, so it stays valid until that entry
    // is erased. Without an entry it is set to null and the answer is false.
    bool HasUpgradePrice(game::GameEntity &entity, const std::vector<game::CurrencyAmountPtr> *&price) const override {
        auto found = prices.find(&entity);
        price = found != prices.end() ? &found->second : nullptr;
        return price != nullptr;
    }
    bool HasTickets() const override { return tickets > 0; }
    int32_t GetTicketCurrencyAmount() const override { return tickets; }

private:
    Journal &_journal;
};

// The two streams every building zone of these panels publishes.
template <class TInterface> class FakeZones final : public TInterface {
public:
    engine::Subject<game::GameEntity *> activate;
    engine::Subject<game::GameEntity *> deactivate;
    engine::Observable<game::GameEntity *> OnActivateZone() const override { return activate.AsObservable(); }
    engine::Observable<game::GameEntity *> OnDeactivateZone() const override { return deactivate.AsObservable(); }
};

// The build stream a test drives; the rest answers an empty level.
class BuildStream final : public game::IBuildingsController {
public:
    // Pushing a view here is how a test reports a finished building. The other streams are
    // default-made observables with no subject behind them.
    engine::Subject<game::BuildingView *> built;
    int32_t LeftEnemyBuildings() const override { return 0; }
    engine::Observable<game::BuildingView *> OnBuildingActivate() const override { return {}; }
    engine::Observable<game::BuildingView *> OnBuildingUnlock() const override { return {}; }
    engine::Observable<game::BuildingView *> OnBuildingBuild() const override { return built.AsObservable(); }
    engine::Observable<game::BuildingView *> OnBuildingBuildPrepare() const override { return {}; }
    void BuildAllBuildings() override {}
    game::BuildingView *GetBuildingById(std::string_view) override { return nullptr; }
    void DestroyAllEnemyBuildings() override {}
    void DestroyBuildingFromSave(game::GameEntity &) override {}
    void RestoreState(game::GameEntity &, const game::BuildingVo &) override {}
    bool BlockUnlockBuilding() const override { return false; }
    void SetBlockUnlockBuilding(bool) override {}
    // The interface hands out a mutable reference, so an empty member vector has to stand behind
    // it.
    std::vector<game::BuildingView *> &GetBlockedUnlockBuilding() override { return _blocked; }
    void UnlockBlockedBuildings() override {}
    void PrepareBuildings(const std::vector<game::BuildingView *> &) override {}
    void RestoreBuildingProgressData(game::GameEntity &) override {}
    game::BuildingView *GetBuildingByBuildingDataId(std::string_view) override { return nullptr; }
    void CheckUnlockBuildings() override {}

private:
    std::vector<game::BuildingView *> _blocked;
};

// Rewarded ads that remember whether each show skipped its delay.
class DelayAds final : public game::IAdController {
public:
    // One flag answers both the availability check and CanActivateReward, so the two cannot
    // disagree in a test.
    bool available = true;
    std::vector<std::string> rewarded;
    std::vector<bool> skipDelays;
    // Holds the close callback of the latest rewarded show until the test calls it with true or
    // false. It is empty before the first show, and a second show replaces it.
    std::function<void(bool)> pending;
    engine::Observable<std::string> OnShowInterstitial() const override { return {}; }
    engine::Observable<std::string> OnShowReward() const override { return {}; }
    bool ShowInterstitial(const std::string &, std::function<void()>) override { return true; }
    bool IsRewardedAvailable(const std::string &) const override { return available; }
    void ShowRewarded(const std::string &place, std::function<void(bool)> close, bool skipDelay) override {
        // The place and the delay flag are pushed together, so the same index in both vectors
        // describes one show.
        rewarded.push_back(place);
        skipDelays.push_back(skipDelay);
        pending = std::move(close);
    }
    const game::AdConfig &AdConfig() const override { return config; }
    bool CanActivateReward(const std::string &) const override { return available; }
    game::AdConfig config;
};

class PanelsFixture : public battle_screens_test::BattleScreensFixture {
protected:
    // Each "event place" the bus sends becomes a journal line.
    void JournalOffers() {
        // The subscription is stored in the fixture's list so that it stays alive after this
        // method returns. Events sent earlier are not in the journal.
        subscriptions.push_back(bus.GetStream<game::SignalAnalyticsCustomSend>().Subscribe(
            [this](const game::SignalAnalyticsCustomSend &signal) {
                const game::EventValue *place = signal.EventData.Find("place");
                // An event without a "place" value still gives a line: its name followed by a
                // single space.
                journal.push_back(signal.EventName + " " + (place != nullptr ? place->ToText() : ""));
            }));
    }
    // A bare leader the registry answers with.
    game::CharacterView &MakeLeader() {
        // The character registry is pointed at the new component, so presenters that ask it for
        // the leader get this one. Fixtures here call it before starting their presenter.
        engine::SceneObject &object = scenes->CreateObject("Leader");
        characters.leader = &object.AddComponent<game::CharacterView>();
        return *characters.leader;
    }

    const engine::Sprite *Sprite(const std::string &name) {
        return services.resources->Load<engine::Sprite>("Ui/Sprites/" + name);
    }

    // The journal comes from the base fixture and is therefore constructed before this member
    // takes a reference to it.
    PriceWallet wallet{journal};
    DelayAds ads;
    // Lives as long as the fixture, so a test can read back the lines logged while its panel was
    // starting and running.
    engine::LogCapture log;
};

} // namespace unregistered_test
