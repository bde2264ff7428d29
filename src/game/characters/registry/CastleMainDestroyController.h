#pragma once
// The fall of the enemy's main castle: the castle disappears, the victory
// sound and the player's victory loop start, every enemy dies at once, and
// three seconds later (real time) the player's units other than the leader
// die too. The deaths go through the registry's own death handling, which
// drops the rewards and fires the battle signals; this fires none itself.

#include "engine/di/Hooks.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class SignalBus;
}

namespace game {

class GameConfig;
class GameEntity;
class ICharactersController;
class IInputProvider;
class ITargetCameraController;
class PoolController;
struct SignalBuildingCastleMainDestroy;

class CastleMainDestroyController final : public engine::IInitializable, public engine::IDisposable {
public:
    static constexpr float kRemovePlayersDelay = 3.0f;

    CastleMainDestroyController(engine::SignalBus &signalBus, ICharactersController &charactersController,
                                IInputProvider &inputProvider, ITargetCameraController &targetCameraController,
                                GameConfig &gameConfig, PoolController &poolController);

    void Initialize() override;
    // Releases the subscription and kills the removals still waiting: they
    // must never run into the next level.
    void Dispose() override;

    void CastleMainDestroy(const SignalBuildingCastleMainDestroy &signal);
    // Flies the camera back to the leader, then gives the joystick back and
    // flags the entity destroyed.
    void MoveCameraToMainPlayer(GameEntity &entity);
    // The build zone's highlight effect at the zone, when the building has one.
    void SpawnVfxBuildHighlightCamera(GameEntity &entity);

private:
    void RemovePlayers();

    engine::SignalBus &_signalBus;
    ICharactersController &_charactersController;
    IInputProvider &_inputProvider;
    ITargetCameraController &_targetCameraController;
    GameConfig &_gameConfig;
    PoolController &_poolController;
    engine::CompositeDisposable _disposable;
    std::vector<engine::Tween> _removals; // the delayed removals of this level
};

} // namespace game
