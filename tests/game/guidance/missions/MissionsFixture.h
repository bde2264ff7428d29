/*
 * Supplies a mission with everything it asks of the game and records what it does in return.
 * Start() is the way in: it prepares a mission, connects its streams to the journal and then
 * initialises it. The camera double writes to that same journal, so mission events and camera
 * steps appear in the order they happened. Tests act from outside by changing public fields,
 * pushing values into the subjects or stepping the shared tween runner. The fixture owns the
 * missions, and the references it hands out are for use within the test.
 */
#pragma once
// The mission kinds over the zones' level fixture: real building views with
// their entities, real trigger zones and the real marker controller over two
// small marker templates, with doubles of the player, the collectables, the
// saved game, the camera visits and a currency service whose streams the
// test drives.

#include "game/buildings/zones/SpecialZonesFixture.h"

#include "game/buildings/BuildingsServiceDouble.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/upgrades/ICameraHighlightController.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/buildings/zones/OcUpgradeTrigger.h"
#include "game/buildings/zones/StartBattleTriggerZone.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/config/collectables/ICollectedResourceController.h"
#include "game/config/currencies/IPlayer.h"
#include "game/config/currencies/IPlayerService.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/MissionsData.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/guidance/missions/IndicatorRenderer.h"
#include "game/guidance/missions/Mission.h"
#include "game/guidance/missions/TargetIndicatorUnlockView.h"
#include "game/guidance/missions/TargetIndicatorView.h"
#include "game/guidance/missions/TargetIndicatorsController.h"

#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/Template.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/ScreenEdgeIndicator.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace missions_test {

using level_test::Journal;

// Balances and definitions the test sets; its add and spend streams are the test's.
class Currencies final : public currency_test::RecordingCurrencyController {
public:
    // Held units by currency id. An id that is absent counts as 0, so a test needs to list just
    // the currencies it cares about.
    std::map<std::string, int32_t> balances;
    // Pushing an amount here tells subscribers of a gain but leaves `balances` as it is. A test
    // that needs both sets both.
    engine::Subject<game::CurrencyAmountPtr> addStream;
    engine::Subject<game::CurrencyAmountPtr> spendStream;

    engine::Observable<game::CurrencyAmountPtr> OnCurrencyAdd() const override { return addStream.AsObservable(); }
    engine::Observable<game::CurrencyAmountPtr> OnCurrencySpend() const override { return spendStream.AsObservable(); }
    // Refuses an id without a definition and a negative count, leaving `amount` untouched. Zero
    // units are accepted.
    bool TryParseCurrency(const std::string &id, int32_t units, game::CurrencyAmountPtr &amount) const override {
        const game::CurrencyData *currency = GetCurrencyDataById(id);
        if (currency == nullptr || units < 0)
            return false;
        amount = std::make_shared<game::CurrencyAmount>(currency, units);
        return true;
    }
    int32_t GetAmount(const std::string &id) const override {
        auto found = balances.find(id);
        return found != balances.end() ? found->second : 0;
    }
    std::string GetCaptionLocalize(const game::CurrencyData &currency) override { return "caption " + currency.Id(); }
    // A shortcut for building prices and stream values. It skips the checks of TryParseCurrency(),
    // so the id should be one that has a definition.
    game::CurrencyAmountPtr Amount(const std::string &id, int32_t units) const {
        return std::make_shared<game::CurrencyAmount>(GetCurrencyDataById(id), units);
    }
};

// Flights last one second of the shared tween runner; input blocks are noted.
class CameraVisits final : public game::ICameraHighlightController {
public:
    // The journal is kept by reference and has to outlive this object.
    explicit CameraVisits(Journal &journal) : _journal(journal) {}
    int32_t BuildingsQueueCount() const override { return 0; }
    bool HasMoveProcess() const override { return false; }
    void AddInQueue(game::BuildingView &, ArrivalAction, std::function<void()>) override {}
    void MoveCameraToMainPlayer(std::function<void()>) override {}
    // Journals the target and the block at once, then leaves the arrival to a delayed call. The
    // returned tween is the handle on the flight: killing it means that neither the unblocking nor
    // `complete` runs, and whoever kills it has to free the input.
    engine::Tween MoveCameraToTarget(engine::Transform &target, std::function<void()> complete) override {
        _journal.push_back("fly to " + target.GameObject().Name());
        InputPlayerBlocked(true);
        return engine::TweenRunner::Main().DelayedCall(1.0f, [this, complete] {
            // Input is freed before the callback, so a callback that starts another flight does
            // not have its new block undone by this one.
            InputPlayerBlocked(false);
            // An empty callback is allowed, as when a test passes {}.
            if (complete)
                complete();
        });
    }
    void SpawnVfxUpgradeAvailable(game::GameEntity &) override {}
    void InputPlayerBlocked(bool value) override { _journal.push_back(value ? "input blocked" : "input freed"); }

private:
    Journal &_journal;
};

// A player whose xp and level are set independently: changing one does not recompute the other. It
// starts at level 1 with no xp.
class FakePlayer final : public game::IPlayer {
public:
    engine::ReactiveProperty<int32_t> xp{0};
    engine::ReactiveProperty<int32_t> level{1};
    const engine::ReactiveProperty<int32_t> &Xp() const override { return xp; }
    const engine::ReactiveProperty<int32_t> &Level() const override { return level; }
    engine::Observable<engine::Unit> UpdatePlayerReactiveCommand() const override { return _none.AsObservable(); }
    void SetXp(int32_t value) override { xp.SetValue(value); }
    void SetLevel(int32_t value) override { level.SetValue(value); }

private:
    // Nothing is sent through this subject, so subscribers to the update command stay silent.
    engine::Subject<engine::Unit> _none;
};

class FakePlayerService final : public game::IPlayerService {
public:
    FakePlayer player;
    engine::Subject<int32_t> levelUps;
    // The interface returns a changeable player from a const method, hence the cast. It gives out
    // the `player` member itself, so changes made through it are visible to the test.
    game::IPlayer &Player() const override { return const_cast<FakePlayer &>(player); }
    engine::Observable<game::OnXpUpdateData> OnXpUpdate() const override { return _xp.AsObservable(); }
    engine::Observable<int32_t> OnLevelUp() const override { return levelUps.AsObservable(); }
    // Reports the level as set and ignores xp. The bound to the next level is 0 on each call.
    int32_t GetLevelByXp(int32_t &nextLevelBound) const override {
        nextLevelBound = 0;
        return player.level.Value();
    }
    int32_t GetDifferenceXp() const override { return 0; }
    // A level-up as the service reports it: the level first, then the event.
    void LevelUp(int32_t to) {
        // A levelUps handler that reads the player therefore already sees the new level: after
        // LevelUp(3), both the event and Level() say 3.
        player.SetLevel(to);
        levelUps.OnNext(to);
    }

private:
    engine::Subject<game::OnXpUpdateData> _xp;
};

// The nearest live collectable of a currency to the asked position.
class Collectables final : public game::ICollectedResourceController {
public:
    // Holds plain pointers paired with the currency id each resource was registered under. The id
    // is what the search compares, not anything read from the resource.
    std::vector<std::pair<game::CollectedResource *, std::string>> registered;
    engine::Subject<game::CollectedResource *> repaired;

    engine::Observable<game::CollectedResource *> OnRepair() const override { return repaired.AsObservable(); }
    void CheckRwChest(game::RwChestPlacement &) override {}
    game::CollectedResource *GetNearestMiningResource(const glm::vec3 &) override { return nullptr; }
    // Looks through the resources in the order they were registered and keeps the closest match.
    // Null means that no live, active resource of that currency is registered.
    game::CollectedResource *GetNearestMiningResourceByType(const glm::vec3 &position,
                                                            std::string_view currencyId) override {
        game::CollectedResource *best = nullptr;
        float bestDistance = 0.0f;
        for (auto &[resource, id] : registered) {
            engine::ObjectRef<game::CollectedResource> live(resource);
            // The liveness check has to come first, because the activity check goes through the
            // resource itself.
            if (live.Get() == nullptr || id != currencyId || !resource->GameObject().ActiveInHierarchy())
                continue;
            const float distance = glm::distance(resource->GetTransform().Position(), position);
            // The first match is taken whatever its distance, and later ones must be strictly
            // closer. With distances 4, 2 and 2 the second resource wins, since a tie keeps the
            // earlier one.
            if (best == nullptr || distance < bestDistance) {
                best = resource;
                bestDistance = distance;
            }
        }
        return best;
    }
    const ResourceList &GetNearestMiningResourcesByAngleRange(const glm::vec3 &, const glm::vec3 &, float,
                                                              float) override {
        // The result is a reference, so the empty list is a member and not a local.
        return _none;
    }

private:
    ResourceList _none;
};

class GameData final : public game::IGameDataController {
public:
    // Both getters share this one object, so what a mission writes into the saved game can be read
    // here directly, and a test can fill it before the mission starts.
    std::shared_ptr<game::GameDataVo> data = std::make_shared<game::GameDataVo>();
    // Counts save requests. Nothing is written anywhere, so a test checks how often a mission
    // asked to save.
    int saves = 0;
    std::shared_ptr<game::GameDataVo> CurrentGameData() const override { return data; }
    void LoadLocalData(std::function<void(bool)>) override {}
    engine::Observable<engine::Unit> OnReset() const override { return _none.AsObservable(); }
    void Save() override { ++saves; }
    void Reset() override {}
    void ApplyGameData() override {}
    std::shared_ptr<game::NoAdsOfferVo> GetNoAdsOffer() override { return nullptr; }
    std::shared_ptr<game::GameDataVo> GetActualGameDataForSave() override { return data; }

private:
    engine::Subject<engine::Unit> _none;
};

// Adds the mission side to the zones fixture: doubles, marker controller and mission ownership.
// The journal and the scenes come from the base fixtures, so they are ready before the members
// below that use them.
class MissionsFixture : public special_zones_test::SpecialZonesFixture {
public:
    // A row of the table; the arrow type is Common unless given.
    static game::MissionData Row(int32_t number, const std::string &type, const std::string &x = "",
                                 const std::string &y = "", const std::string &z = "",
                                 const std::string &arrow = "Common");

protected:
    MissionsFixture();
    ~MissionsFixture() override;
    // Takes the mission, gives it the row and a caption template, wires its
    // streams into the journal and initialises it.
    template <class T>
    T &Start(std::unique_ptr<T> mission, const game::MissionData &row, const std::string &caption = "{0}") {
        // The reference is taken before the pointer moves into the vector. The mission itself
        // stays at the same address, so the reference remains good.
        T &started = *mission;
        started.SetMissionData(row);
        started.SetCaptionTemplate(caption);
        Wire(started);
        _missions.push_back(std::move(mission));
        // Initialising comes last. A mission may create its marker at this point, and the marker's
        // style is read from the row; the streams are wired by now, so events raised during the
        // start reach the journal too.
        started.Initialize();
        return started;
    }
    void Wire(game::Mission &mission);

    // A building view of data id `dataId` at `x` on the road, with a build zone
    // or an upgrade zone as asked; its zone shows or not.
    enum class Zone { None, Build, Upgrade };
    // `zoneShown` matters only when a zone is asked for. Buildings placed without an x share the
    // default position, so tests about distance should give their own.
    game::BuildingView &Building(const std::string &dataId, int32_t level, Zone zone = Zone::None,
                                 bool zoneShown = true, float x = 10.0f);
    static game::TriggerZone *BuildZone(game::BuildingView &view);
    static game::TriggerZone *UpgradeZone(game::BuildingView &view);
    game::StartBattleTriggerZone &StartBattleZone();
    game::CollectedResource &Collectable(const std::string &currency, glm::vec3 at);
    // Live markers, each named by its style and the object it stands under.
    std::vector<std::string> LiveMarkers() const;

    Currencies currencies;
    CameraVisits cameraVisits{journal};
    FakePlayerService playerService;
    Collectables collectables;
    GameData gameData;
    buildings_test::BuildingsServiceDouble buildingsService;
    // Members are destroyed in reverse order, so this sequence matters: the controller goes first,
    // then the factories, then the templates they point to.
    std::unique_ptr<engine::Template> tutorialTemplate;
    std::unique_ptr<engine::Template> commonTemplate;
    std::unique_ptr<game::TargetIndicatorView::Factory> tutorialFactory;
    std::unique_ptr<game::TargetIndicatorUnlockView::Factory> commonFactory;
    // Belongs to the scene object it was added to, so it is not freed here.
    game::IndicatorRenderer *renderer = nullptr;
    std::unique_ptr<game::TargetIndicatorsController> markers;

private:
    // Holds ended missions as well as running ones, which is why a test can still query a mission
    // after it completed.
    std::vector<std::unique_ptr<game::Mission>> _missions;
    // Keeps the data alive for the building views, which hold plain pointers to it.
    std::vector<std::unique_ptr<game::BuildingData>> _buildingData;
};

} // namespace missions_test
