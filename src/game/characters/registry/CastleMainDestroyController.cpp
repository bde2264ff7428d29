/*
 * Runs the end of a level when the enemy's main castle falls, and offers two helpers for building
 * scenes, a camera flight and a highlight effect. The castle signal, subscribed in Initialize,
 * leads to CastleMainDestroy, which hides the castle, starts the victory loop, kills the enemies
 * and schedules RemovePlayers as a delayed tween. The pending tweens are kept in a list so that
 * Dispose can stop them together with the subscription.
 */
#include "game/characters/registry/CastleMainDestroyController.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcCastleMainLevel.h"
#include "game/buildings/zones/IInputProvider.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/level/ITargetCameraController.h"
#include "game/core/level/PoolController.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/behaviour/GraphOwner.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenRunner.h"

#include <algorithm>

namespace game {

CastleMainDestroyController::CastleMainDestroyController(engine::SignalBus &signalBus,
                                                         ICharactersController &charactersController,
                                                         IInputProvider &inputProvider,
                                                         ITargetCameraController &targetCameraController,
                                                         GameConfig &gameConfig, PoolController &poolController)
    : _signalBus(signalBus), _charactersController(charactersController), _inputProvider(inputProvider),
      _targetCameraController(targetCameraController), _gameConfig(gameConfig), _poolController(poolController) {}

// Must run before the signal can have any effect; the subscription goes into the bag that Dispose
// empties.
void CastleMainDestroyController::Initialize() {
    _signalBus.GetStream<SignalBuildingCastleMainDestroy>()
        .Subscribe([this](const SignalBuildingCastleMainDestroy &signal) { CastleMainDestroy(signal); })
        .AddTo(_disposable);
}

void CastleMainDestroyController::Dispose() {
    _disposable.Dispose();
    // Each waiting callback holds a bare pointer to this controller, so it has to be killed before
    // the controller goes away.
    for (engine::Tween &removal : _removals)
        removal.Kill();
    _removals.clear();
}

void CastleMainDestroyController::CastleMainDestroy(const SignalBuildingCastleMainDestroy &signal) {
    GameEntity *entity = signal.Entity;
    if (entity == nullptr)
        return;
    if (entity->hasBuildingView()) {
        if (BuildingView *view = entity->buildingView().BuildingView.Get())
            view->engine::Component::GameObject().SetActive(false);
    }
    // A castle without the level component still falls in full; the sound signal then carries null
    // instead of a victory sound.
    const OcCastleMainLevel *castle = entity->hasCastleMainLevel() ? entity->castleMainLevel().Data.Get() : nullptr;
    _signalBus.Fire(SignalPlaySoundFx{castle != nullptr ? castle->SoundVictory() : nullptr});
    _charactersController.StartPlayVictoryAnimationLoopPlayers();
    entity->isDestroyed(true);
    // Finished tweens are dropped before a new one is added, so the list does not grow with every
    // castle that falls.
    std::erase_if(_removals, [](const engine::Tween &removal) { return !removal.IsActive(); });
    engine::Tween removal = engine::TweenRunner::Main().DelayedCall(kRemovePlayersDelay, [this] { RemovePlayers(); });
    // The delay runs on real time, so a slowed or paused game clock does not hold the removal
    // back.
    removal.SetIgnoreTimeScale();
    _removals.push_back(removal);
    // Iterates over a local list, because DeathSelf can lead to the registry taking the unit out
    // of its own list during the loop.
    const ICharactersController::CharacterList enemies = _charactersController.Enemies();
    for (const engine::ObjectRef<CharacterView> &ref : enemies) {
        if (CharacterView *enemy = ref.Get())
            enemy->DeathSelf();
    }
}

void CastleMainDestroyController::RemovePlayers() {
    // Taken when the delay ends, not when the castle fell, so units that joined in between are
    // included and those that died are not.
    const ICharactersController::CharacterList players = _charactersController.Players();
    for (const engine::ObjectRef<CharacterView> &ref : players) {
        CharacterView *unit = ref.Get();
        if (unit == nullptr || unit->IsMainPlayer())
            continue;
        // The victory loop stopped the graph, and the graph turns DeathSelf into the death.
        if (engine::GraphOwner *graph = unit->GraphOwner())
            graph->Restart();
        unit->DeathSelf();
    }
}

void CastleMainDestroyController::MoveCameraToMainPlayer(GameEntity &entity) {
    engine::Transform *leader = _charactersController.PlayerMainTransform();
    if (leader == nullptr)
        return;
    // The flight can outlast the entity, so the callback holds a checked reference and skips the
    // flag when the entity is gone. The camera and the input are released either way.
    engine::EntityRef<GameEntity> owner(&entity);
    _targetCameraController.MoveToBySpeed(leader->Position(), _gameConfig.SpeedMoveToUnlock(), [this, owner] {
        _targetCameraController.BlockFollowToLeader(false);
        _inputProvider.ShowInput(true);
        if (GameEntity *alive = owner.Get())
            alive->isDestroyed(true);
    });
}

void CastleMainDestroyController::SpawnVfxBuildHighlightCamera(GameEntity &entity) {
    OcBuildTrigger *trigger = entity.hasBuildTrigger() ? entity.buildTrigger().Data.Get() : nullptr;
    TriggerZone *zone = trigger != nullptr ? trigger->BuildTriggerZone() : nullptr;
    // Each part is optional: a building without a trigger, a zone or an effect template spawns
    // nothing.
    if (trigger == nullptr || zone == nullptr || trigger->VfxBuildHighlightCamera() == nullptr)
        return;
    engine::SceneObject *effect = _poolController.SpawnGameObject(
        trigger->VfxBuildHighlightCamera(), _poolController.PoolRoot(), _poolController.VfxDefaultLifeTime());
    // The effect is spawned under the pool's root and then moved to the zone, so it does not hang
    // on the building's own object.
    if (effect != nullptr)
        effect->GetTransform().SetPosition(zone->GetTransform().Position());
}

} // namespace game
