#pragma once
// The battle start panel shown while the leader stands in a start zone: the
// battle button sends every squad of the player and every enemy into the
// fight, the travel button opens the islands map. Its two streams tell when
// a battle or a trip has started.

#include "game/screens/battle/UiBattleActivateView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"
#include "engine/scene/ObjectRef.h"
#include "engine/tween/Tween.h"

namespace game {

class GameEntity;
class IBallistaAddedReactiveSystem;
class IBuildingsProvider;
class ICharactersController;
class IGameDataLoadController;
class ISceneController;
class StartBattleTriggerZone;
class UiBattleActivateMapViewPresenter;

class UiBattleActivateViewPresenter : public UiPresenter<UiBattleActivateView> {
public:
    static constexpr const char *kPlaceAttack = "ad_interstitial_attack";
    // How long a start stays readable after the panel's close, unscaled.
    static constexpr float kClearActivateDelay = 3.0f;

    // The ballista and the map may be missing (a level without them, tests).
    UiBattleActivateViewPresenter(ICharactersController &characters, IBuildingsProvider &buildings,
                                  ISceneController &sceneController, IGameDataLoadController &gameDataLoad,
                                  IBallistaAddedReactiveSystem *ballista, UiBattleActivateMapViewPresenter *map);

    void Initialize() override;
    void Dispose() override;

    // The battle button for a battle zone, the travel button for a travel zone.
    virtual void Open(StartBattleTriggerZone *zone, bool isZoneTravel);
    virtual void Close();

    engine::Observable<engine::Unit> OnBattleActivate() const { return _onBattleActivate.AsObservable(); }
    engine::Observable<engine::Unit> OnTravelActivate() const { return _onTravelActivate.AsObservable(); }
    // From a start until the delay after the next close has passed.
    bool HasActivate() const { return _hasActivate; }

protected:
    // For doubles that replace Open and Close and wire nothing.
    UiBattleActivateViewPresenter() = default;

private:
    void StartBattle();
    void StartTravel();
    void ReleaseBarracksSquads();
    void ReleaseAdvancedSquad(GameEntity &entity);
    void MarkZoneUsed();

    ICharactersController *_characters = nullptr;
    IBuildingsProvider *_buildings = nullptr;
    ISceneController *_sceneController = nullptr;
    IGameDataLoadController *_gameDataLoad = nullptr;
    IBallistaAddedReactiveSystem *_ballista = nullptr;
    UiBattleActivateMapViewPresenter *_map = nullptr;
    engine::ObjectRef<StartBattleTriggerZone> _zone;
    engine::Subject<engine::Unit> _onBattleActivate;
    engine::Subject<engine::Unit> _onTravelActivate;
    bool _hasActivate = false;
    // The one pending clear: an open cancels it, each close replaces it, so
    // an earlier close never clears a later start.
    engine::Tween _clearActivate;
};

} // namespace game
