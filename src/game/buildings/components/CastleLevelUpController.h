#pragma once
// Turns the player's level-ups into castle level-ups: on the main level the
// level-up screen presents them at once; on a travel level they wait in the
// saved game and are replayed when the player is back on the main level.

#include "game/core/scenes/ISetLoadedData.h"

#include "engine/di/Hooks.h"
#include "engine/reactive/CompositeDisposable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Scheduler;
class SignalBus;
} // namespace engine

namespace game {

struct GameDataVo;
class IPlayerService;
class ISceneController;

class CastleLevelUpController final : public ISetLoadedData, public engine::IInitializable, public engine::IDisposable {
public:
    // Unscaled seconds after the save is applied before saved level-ups replay.
    static constexpr double kReplayDelay = 2.0;

    CastleLevelUpController(engine::SignalBus &signalBus, IPlayerService &playerService,
                            ISceneController &sceneController, engine::Scheduler &scheduler);

    void Initialize() override;
    void SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool useDefaultData) override;
    void Dispose() override;

private:
    void CastleLevelUp(const std::shared_ptr<std::vector<int32_t>> &levels);

    engine::SignalBus &_signalBus;
    IPlayerService &_playerService;
    ISceneController &_sceneController;
    engine::Scheduler &_scheduler;
    std::shared_ptr<GameDataVo> _gameData;
    engine::CompositeDisposable _disposable;
};

} // namespace game
