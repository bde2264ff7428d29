/*
 * Drives the battle start panel from its opening to the battle or the journey. Open picks the
 * button for the zone and remembers the zone; a click then runs StartBattle, which releases the
 * player's units, the enemies and the barracks squads, or StartTravel, which opens the map. Both
 * mark the zone used and go through Close. _hasActivate tells that an activation has just
 * happened: StartBattle and the map's event raise it, Open lowers it, and Close lowers it after a
 * delay through the _clearActivate timer.
 */
#include "game/screens/battle/UiBattleActivateViewPresenter.h"

#include "game/battle/ballista/IBallistaAddedReactiveSystem.h"
#include "game/battle/formations/SquadFormation.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcProduce.h"
#include "game/buildings/components/OcProductionAdvancedCharacter.h"
#include "game/buildings/zones/StartBattleTriggerZone.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/tables/BuildingData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataLoadController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/screens/map/UiBattleActivateMapViewPresenter.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"

namespace game {
namespace {

void SetButtonShown(const engine::ObjectRef<engine::Button> &button, bool value) {
    if (engine::Button *target = button.Get())
        target->GameObject().SetActive(value);
}

// A building without a view component, or with an empty view reference, counts as level 0, which
// both callers skip.
int32_t BuildingLevel(GameEntity &entity) {
    const BuildingView *building = entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
    return building != nullptr ? building->Level() : 0;
}

} // namespace

// ballista and map may be null, and each use checks them. The four references are used without a
// check and must outlive the presenter.
UiBattleActivateViewPresenter::UiBattleActivateViewPresenter(ICharactersController &characters,
                                                             IBuildingsProvider &buildings,
                                                             ISceneController &sceneController,
                                                             IGameDataLoadController &gameDataLoad,
                                                             IBallistaAddedReactiveSystem *ballista,
                                                             UiBattleActivateMapViewPresenter *map)
    : _characters(&characters), _buildings(&buildings), _sceneController(&sceneController),
      _gameDataLoad(&gameDataLoad), _ballista(ballista), _map(map) {}

void UiBattleActivateViewPresenter::Initialize() {
    UiPresenter::Initialize();
    UiBattleActivateView *view = View();
    // Without a view nothing is subscribed, the ballista and map events included.
    if (view == nullptr)
        return;
    view->GameObject().SetActive(false);
    if (engine::Button *battle = view->buttonBattleActivateBattle.Get())
        Disposables.Add(battle->OnClick().Subscribe([this] { StartBattle(); }));
    if (engine::Button *travel = view->buttonBattleActivateTravel.Get())
        Disposables.Add(travel->OnClick().Subscribe([this] { StartTravel(); }));
    // An attack closes an open panel without marking its zone used, unlike the two buttons.
    if (_ballista != nullptr)
        Disposables.Add(_ballista->OnAttackStart().Subscribe([this] {
            if (IsShow())
                Close();
        }));
    // StartTravel just opens the map; the travel counts as activated when the map raises this
    // event.
    if (_map != nullptr)
        Disposables.Add(_map->OnBattleActivateMap().Subscribe([this] {
            _onTravelActivate.OnNext(engine::Unit{});
            _hasActivate = true;
        }));
}

void UiBattleActivateViewPresenter::Dispose() {
    // The delayed call captures this presenter, so it is stopped before disposal.
    _clearActivate.Kill();
    // A fade still running would call back into this presenter.
    if (UiBattleActivateView *view = View())
        view->Tween.Kill();
    UiPresenter::Dispose();
}

void UiBattleActivateViewPresenter::Open(StartBattleTriggerZone *zone, bool isZoneTravel) {
    // A timer left by the previous Close could otherwise fire after this Open and lower a flag
    // that the map's event had raised in the meantime.
    _clearActivate.Kill();
    _hasActivate = false;
    UiBattleActivateView *view = View();
    if (view == nullptr)
        return;
    SetButtonShown(view->buttonBattleActivateBattle, !isZoneTravel);
    SetButtonShown(view->buttonBattleActivateTravel, isZoneTravel);
    _zone = zone;
    view->ShowAnimation(this, {});
}

void UiBattleActivateViewPresenter::Close() {
    if (UiBattleActivateView *view = View())
        view->HideAnimation(this, {});
    // One timer at a time: a second Close restarts the delay. It ignores the time scale, so a
    // slowed or paused game does not keep the flag up longer.
    _clearActivate.Kill();
    _clearActivate = engine::TweenRunner::Main().DelayedCall(kClearActivateDelay, [this] { _hasActivate = false; });
    _clearActivate.SetIgnoreTimeScale();
}

void UiBattleActivateViewPresenter::StartBattle() {
    _characters->ActivatePlayersBattleNonSquadFormation();
    _characters->ActivateAllEnemies();
    ReleaseBarracksSquads();
    for (GameEntity *entity : _buildings->GetProductionsAdvanceCharacter())
        if (entity != nullptr)
            ReleaseAdvancedSquad(*entity);
    MarkZoneUsed();
    Close();
    _signalBus->Fire(SignalShowInterstitial{kPlaceAttack});
    _onBattleActivate.OnNext(engine::Unit{});
    // Raised after Close, whose timer lowers it once kClearActivateDelay has passed; the flag
    // stays up for that span unless Open comes first.
    _hasActivate = true;
}

void UiBattleActivateViewPresenter::ReleaseBarracksSquads() {
    for (GameEntity *entity : _buildings->GetProduceZones()) {
        if (entity == nullptr || !entity->hasProduceZone() || BuildingLevel(*entity) == 0)
            continue;
        const OcProduce *zone = entity->produceZone().Data.Get();
        SquadFormation *formation = zone != nullptr ? zone->GetSquadFormation() : nullptr;
        // A formation can only have been found through zone, so zone is not null when its radius
        // is read.
        if (formation != nullptr)
            _characters->ActivatePlayersBattleInSquadFormation(*formation, zone->SquadRadius());
    }
}

// On a travel level the squad comes from the army transfer in the game data, elsewhere from the
// row the barracks currently uses. Both branches fill formation and radius for the shared release
// at the end, or return early with nothing released.
void UiBattleActivateViewPresenter::ReleaseAdvancedSquad(GameEntity &entity) {
    const OcProductionAdvancedCharacter *barracks =
        entity.hasProductionAdvancedCharacter() ? entity.productionAdvancedCharacter().Data.Get() : nullptr;
    if (barracks == nullptr)
        return;
    SquadFormationBase *formation = nullptr;
    float radius = 0.0f;
    if (_sceneController->IsTravelLevel()) {
        const BuildingView *building = entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
        const std::shared_ptr<GameDataVo> &data = _gameDataLoad->CurrentGameData().GameDataVo;
        if (building == nullptr || building->BuildingData() == nullptr || data == nullptr || !data->ArmyTransfer)
            return;
        const std::string &id = building->BuildingData()->Id();
        // The first entry for this building decides. With 3 rows, index 2 is the last one
        // accepted; -1 or 3 ends the method, and later entries for the same building are not
        // tried. With no matching entry formation stays null and nothing is released.
        for (const std::shared_ptr<ArmyTransferVo> &entry : *data->ArmyTransfer) {
            if (entry == nullptr || entry->BuildingId != id)
                continue;
            const auto &rows = barracks->ProductionAdvanceCharacterDataRows();
            if (entry->SquadIndex < 0 || static_cast<size_t>(entry->SquadIndex) >= rows.size())
                return;
            formation = barracks->GetSquadFormationByIndex(entry->SquadIndex);
            radius = rows[static_cast<size_t>(entry->SquadIndex)].SquadRadius;
            break;
        }
    } else {
        if (BuildingLevel(entity) == 0)
            return;
        const ProductionAdvanceCharacterData *row = barracks->GetCurrentProductionAdvancedCharacterData();
        if (row == nullptr)
            return;
        formation = row->SquadFormation.Get();
        radius = row->SquadRadius;
    }
    // The cast gives null both for a missing formation and for one that is not a SquadFormation,
    // so this single test covers both.
    if (auto *squad = dynamic_cast<SquadFormation *>(formation))
        _characters->ActivatePlayersBattleInSquadFormation(*squad, radius);
}

// Without a map the zone is still marked used and the panel still closes.
void UiBattleActivateViewPresenter::StartTravel() {
    if (_map != nullptr)
        _map->Open();
    MarkZoneUsed();
    Close();
}

// Acts on the zone stored by the last Open that had a view; an empty reference is skipped.
void UiBattleActivateViewPresenter::MarkZoneUsed() {
    if (StartBattleTriggerZone *zone = _zone.Get())
        zone->Activate();
}

} // namespace game
