/*
 * Tests describe a level with Scene, Saved and Requires, then call Start, which injects the views,
 * builds the controller over the doubles and hands it the scene and save data. The doubles append
 * a line of text when called, so a test can check the order of effects across systems by reading
 * one list. Scene buildings must be added before Start, because that is when the views are
 * injected and the scene data is passed on. Later events come from LevelUp and from mesh builds
 * that complete through the scheduler.
 */
#pragma once
// A small level for the buildings service: the building-view fixture's
// scene, scheduler and bus with real providers over the entity world, a
// real player level, and recording doubles of the zone systems, the
// characters, the currency service and the navigation mesh, whose builds
// complete a frame later. Everything goes into the one journal.

#include "components/BuildingViewFixture.h"

#include "game/config/currencies/RecordingCurrencyController.h"

#include "game/battle/IBuildTargetAddedReactiveSystem.h"
#include "game/buildings/BuildingsController.h"
#include "game/buildings/components/BuildingComponents.h"
#include "game/buildings/zones/IBuildTriggerZoneAddedReactiveSystem.h"
#include "game/buildings/zones/IUpgradeTriggerZoneAddedReactiveSystem.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/characters/registry/NullCharactersController.h"
#include "game/config/currencies/IPlayerService.h"
#include "game/config/currencies/Player.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/core/providers/BuildingsProvider.h"
#include "game/core/providers/TargetBuildingProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/economy/production/ICollectionZoneAddedReactiveSystem.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/production/OcProductionCurrency.h"
#include "game/economy/trade/ITradeTentAddedReactiveSystem.h"

namespace buildings_test {

using level_test::Journal;

// The zone and battle-target systems as the service calls them.
class RecordingZoneSystems final : public game::IBuildTriggerZoneAddedReactiveSystem,
                                   public game::IUpgradeTriggerZoneAddedReactiveSystem,
                                   public game::ITradeTentAddedReactiveSystem,
                                   public game::ICollectionZoneAddedReactiveSystem,
                                   public game::IBuildTargetAddedReactiveSystem {
public:
    // Keeps a reference to the journal, which must outlive this object. One instance stands in for
    // five systems, so their calls land in a single order.
    explicit RecordingZoneSystems(Journal &journal) : _journal(journal) {}
    // The answer CanUpgrade gives for any entity; a test changes it to block upgrades.
    bool canUpgrade = true;

    void Build(game::GameEntity &entity, bool skipFirstAnimation) override {
        Note("build zone build " + Name(entity) + (skipFirstAnimation ? " presented" : ""));
    }
    // The overrides with empty bodies leave no line, so a test cannot tell from the journal
    // whether they were called.
    void ShowAnimation(game::GameEntity &, bool) override {}
    void CheckShowTriggerZone(game::GameEntity &) override {}
    void HideTriggerZone(game::GameEntity &entity) override { Note("build zone hidden " + Name(entity)); }
    void SetAccumulatedProgressAmount(game::GameEntity &entity, int32_t amount, const std::string &id) override {
        Note("zone progress " + Name(entity) + " " + id + " " + std::to_string(amount));
    }
    bool CanUpgrade(game::GameEntity &) override { return canUpgrade; }
    // Journals the number of entries in the table, not their amounts. The table is dereferenced
    // without a check, so a caller must pass one. The word tent separates these lines from the
    // per-currency overload above.
    void SetAccumulatedProgressAmount(game::GameEntity &entity, const game::CurrencyAmountsTable &filled) override {
        Note("tent progress " + Name(entity) + " " + std::to_string(filled->Count()));
    }
    // Nothing in this class sends on the subject and it is private, so subscribers get a valid
    // stream that stays silent.
    engine::Observable<game::EventDataLootAnimationFlyComplete> OnSpendGradualResources() const override {
        return _tentDeliveries.AsObservable();
    }
    void SaveAccumulatedProgressAmount(game::GameEntity &, int32_t, const std::string &) override {}
    void DropInTradeTentFromCharacterStack(game::OcTradeTent &, game::CharacterView &) override {}
    // A missing stock list reads as 0, the same as an empty one.
    void SetCollectionStockZoneData(game::GameEntity &entity,
                                    const game::SavedList<game::CurrencyAmountPtr> &stock) override {
        Note("stock " + Name(entity) + " " + std::to_string(stock ? stock->size() : 0));
    }
    void SpawnNonDestroyedPrefab(game::GameEntity &entity) override { Note("remains of " + Name(entity)); }

private:
    // The entity must carry a building view that is still set, since lines are labelled with the
    // scene object's name.
    static std::string Name(game::GameEntity &entity) {
        return entity.buildingView().BuildingView->GameObject()->Name();
    }
    void Note(const std::string &line) { _journal.push_back(line); }
    Journal &_journal;
    engine::Subject<game::EventDataLootAnimationFlyComplete> _tentDeliveries;
};

class RecordingCharacters final : public game::NullCharactersController {
public:
    explicit RecordingCharacters(Journal &journal) : _journal(journal) {}
    // There is no main player in these levels, so code under test has to cope with null here and
    // for the transform.
    game::CharacterView *PlayerMain() const override { return nullptr; }
    engine::Transform *PlayerMainTransform() const override { return nullptr; }
    void ReapplyMainPlayerNavmeshPosition() override {}
    void SpawnCharacterFromSaveData(game::CharacterView &) override {}
    void CreateCharactersFromSceneData() override { _journal.push_back("create characters"); }

private:
    Journal &_journal;
};

// Builds finish on the frame after the request; updates at once.
class FrameLaterNavMesh final : public game::INavMeshController {
public:
    FrameLaterNavMesh(Journal &journal, engine::Scheduler &scheduler) : _journal(journal), _scheduler(scheduler) {}
    // The flag only changes the journal text; both forms wait for the next frame. A request and
    // its completion are separate lines, so a test can see what happened between them.
    void BuildNavMesh(std::function<void()> complete, bool shouldSkipFrame) override {
        _journal.push_back(shouldSkipFrame ? "mesh build next frame" : "mesh build");
        // The callback holds this and a copy of complete, so the double must still exist when the
        // frame runs. Each request gets its own callback, and two requests in one frame are not
        // merged.
        _pending.push_back(_scheduler.NextFrame([this, complete] {
            _journal.push_back("mesh built");
            if (complete)
                complete();
        }));
    }
    // Here complete runs before the call returns, so the caller's state must already be consistent
    // when it asks for an update.
    void UpdateNavMeshNow(bool fireSignal, std::function<void()> complete) override {
        _journal.push_back(fireSignal ? "mesh update with signal" : "mesh update");
        if (complete)
            complete();
    }

private:
    Journal &_journal;
    engine::Scheduler &_scheduler;
    std::vector<engine::CallHandle> _pending;
};

class FixedPlayerService final : public game::IPlayerService {
public:
    game::Player player;
    // The interface hands out a mutable player from a const method. The cast is valid because the
    // member itself is not const, provided the service object is not const either. Tests can also
    // set the public player directly.
    game::IPlayer &Player() const override { return const_cast<game::Player &>(player); }
    engine::Observable<game::OnXpUpdateData> OnXpUpdate() const override { return _xp.AsObservable(); }
    // These events come from LevelUp alone, which sends the number and does not change player. A
    // test that needs both must set both.
    engine::Observable<int32_t> OnLevelUp() const override { return _level.AsObservable(); }
    // A fixed answer that ignores the XP; the bound is still written, so the caller does not read
    // an unset value.
    int32_t GetLevelByXp(int32_t &nextLevelBound) const override {
        nextLevelBound = 0;
        return 0;
    }
    int32_t GetDifferenceXp() const override { return 0; }
    // One level-up event, as the player's level service sends it.
    void LevelUp(int32_t level) { _level.OnNext(level); }

private:
    engine::Subject<game::OnXpUpdateData> _xp;
    engine::Subject<int32_t> _level;
};

class BuildingsControllerFixture : public building_view_test::BuildingViewFixture {
protected:
    BuildingsControllerFixture() {
        for (const char *id : {"Sawmill", "Quarry", "Farm", "Tower"}) {
            // Each definition sits in its own allocation, so the raw pointers handed to
            // buildingResources stay valid when the vector grows.
            auto &definition = *definitions.emplace_back(std::make_unique<game::BuildingData>());
            definition.SetIdentity(std::string("Game/Buildings/") + id, id);
            buildingResources.definitions.push_back(&definition);
        }
        // Tapped in the constructor, before any controller exists, so signals sent while the level
        // starts are recorded too.
        Tap<game::SignalLevelStart>("SignalLevelStart");
        Tap<game::SignalBuildingDestroyAllEnemies>("SignalBuildingDestroyAllEnemies");
        gameData->LevelVo = std::make_shared<game::LevelVo>();
    }
    // Dispose runs while the doubles and the scene are still alive, because the members are
    // destroyed only after this body. A test that never called Start has no controller to dispose.
    ~BuildingsControllerFixture() override {
        if (controller)
            controller->Dispose();
    }

    // The configuration gives read-only data, and the cast lets a test edit the definition that
    // the controller will read. The id must be known to the configuration, as the result is
    // dereferenced at once.
    game::BuildingData &Data(const std::string &id) {
        return const_cast<game::BuildingData &>(*config.GetBuildingData(id));
    }
    // `id` needs each (building, level) pair.
    void Requires(const std::string &id, const std::vector<std::pair<std::string, int32_t>> &needs) {
        // For example, Requires("Tower", {{"Farm", 2}}) makes one row that asks for Farm at level
        // 2. The row starts without a definition pointer and names its building by id.
        std::vector<game::RequiredBuildingData> rows;
        for (const auto &[other, level] : needs) {
            game::RequiredBuildingData row(nullptr, level);
            row.SetBuildingId(other);
            rows.push_back(row);
        }
        Data(id).SetRequiredBuildings(rows, config);
    }

    // A building of the scene (listed as shown) with a two-look view.
    Building Scene(const std::string &name, const std::string &dataId, bool activateOnStart = false) {
        Building building = MakeBuilding(name, 2);
        building.view->buildingDataId = dataId;
        building.view->activateOnStart = activateOnStart;
        // The view is listed in both collections; Start injects the views from Buildings.
        sceneData.Buildings.emplace_back(*building.view);
        sceneData.BuildingsAll.emplace_back(*building.view);
        return building;
    }
    // The table is created with the first saved building, so a test that saves none starts the
    // level with no table at all, which differs from an empty one.
    void Saved(const std::string &guid, int32_t level, bool isDestroy = false) {
        auto vo = std::make_shared<game::BuildingVo>();
        vo->Level = level;
        vo->IsDestroy = isDestroy;
        if (!gameData->LevelVo->BuildingVo)
            gameData->LevelVo->BuildingVo = game::NewTable<std::string, std::shared_ptr<game::BuildingVo>>();
        gameData->LevelVo->BuildingVo->Set(guid, vo);
    }
    // Reads the same save object that Start hands to the controller, so it shows records as they
    // stand at the time of the call. Null means either that there is no table or that the guid is
    // not in it.
    const game::BuildingVo *Record(const std::string &guid) const {
        auto &table = gameData->LevelVo->BuildingVo;
        auto *found = table ? table->Find(guid) : nullptr;
        return found != nullptr ? found->get() : nullptr;
    }

    // Injects every scene building, makes the service and starts the level.
    void Start() {
        // Views are injected first, so they have their dependencies by the time the controller
        // receives them.
        for (auto &view : sceneData.Buildings)
            Inject(*view.Get());
        // The object zones is passed five times, once for each zone or battle-target interface it
        // implements.
        controller = std::make_unique<game::BuildingsController>(
            bus, config, currency, buildingsProvider, sceneController, zones, zones, zones, zones, zones, meshes,
            targetProvider, playerService, characters, scheduler);
        controller->Initialize();
        // Subscribed before any data goes in, so unlocks announced during loading reach the
        // journal as well.
        controller->OnBuildingUnlock()
            .Subscribe([this](game::BuildingView *view) { journal.push_back("OnBuildingUnlock " + NameOf(*view)); })
            .AddTo(taps);
        // The scene's buildings are handed over before the saved state that refers to them by
        // guid.
        controller->SetSceneData(sceneData);
        controller->SetLoadedData(gameData, false);
    }
    static std::string NameOf(const game::BuildingView &view) { return view.GameObject()->Name(); }
    // The journal lines that mention `what`.
    Journal Lines(const std::string &what) const {
        // Matches by substring and keeps the journal's order. Asking for "mesh build" returns both
        // "mesh build" and "mesh build next frame", but not "mesh built".
        Journal lines;
        for (const auto &line : journal) {
            if (line.find(what) != std::string::npos)
                lines.push_back(line);
        }
        return lines;
    }

    // Owns the definitions that buildingResources refers to by raw pointer, so entries must not be
    // removed while a test runs.
    std::vector<std::unique_ptr<game::BuildingData>> definitions;
    std::shared_ptr<game::GameDataVo> gameData = std::make_shared<game::GameDataVo>();
    currency_test::RecordingCurrencyController currency;
    game::BuildingsProvider buildingsProvider{context};
    game::TargetBuildingProvider targetProvider{context};
    RecordingZoneSystems zones{journal};
    FrameLaterNavMesh meshes{journal, scheduler};
    FixedPlayerService playerService;
    RecordingCharacters characters{journal};
    // Declared last and so destroyed first, before the providers and doubles it was built with. It
    // stays null until Start.
    std::unique_ptr<game::BuildingsController> controller;
};

} // namespace buildings_test
