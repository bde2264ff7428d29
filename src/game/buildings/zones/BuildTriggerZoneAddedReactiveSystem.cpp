#include "game/buildings/zones/BuildTriggerZoneAddedReactiveSystem.h"

#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"

namespace game {

BuildTriggerZoneAddedReactiveSystem::BuildTriggerZoneAddedReactiveSystem(
    GameContext &context, engine::SignalBus &signalBus, ICharactersController &charactersController,
    ICurrencyController &currencyController, GameConfig &gameConfig, ISceneController &sceneController,
    INavMeshController &navMeshController, IBuildingsProvider &buildingsProvider,
    ILocalizationProvider &localizationProvider, engine::Scheduler &scheduler)
    : ReactiveSystem(context.CreateCollector({GameMatcher::BuildTrigger().Added()})), _signalBus(signalBus),
      _charactersController(charactersController), _currencyController(currencyController), _gameConfig(gameConfig),
      _sceneController(sceneController), _navMeshController(navMeshController), _buildingsProvider(buildingsProvider),
      _localizationProvider(localizationProvider), _scheduler(scheduler),
      _payment("BuildTriggerZoneAddedReactiveSystem", signalBus, currencyController, charactersController, {}) {}

BuildTriggerZoneAddedReactiveSystem::~BuildTriggerZoneAddedReactiveSystem() = default;

void BuildTriggerZoneAddedReactiveSystem::Initialize() {}
void BuildTriggerZoneAddedReactiveSystem::Dispose() {
    _disposable.Clear();
}
void BuildTriggerZoneAddedReactiveSystem::Build(GameEntity &, bool) {}
void BuildTriggerZoneAddedReactiveSystem::HideTriggerZone(GameEntity &) {}
void BuildTriggerZoneAddedReactiveSystem::SetAccumulatedProgressAmount(GameEntity &, int32_t, const std::string &) {}
void BuildTriggerZoneAddedReactiveSystem::ShowAnimation(GameEntity &, bool) {}
void BuildTriggerZoneAddedReactiveSystem::SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool) {
    _gameData = gameData;
}
bool BuildTriggerZoneAddedReactiveSystem::Filter(GameEntity &) {
    return false;
}
void BuildTriggerZoneAddedReactiveSystem::Execute(std::vector<GameEntity *> &) {}

} // namespace game
