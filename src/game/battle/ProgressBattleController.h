#pragma once
// Measures a travel battle: progress is the share of the enemy side's total
// maximum health destroyed, stars come at 25, 50 and 100 percent and are
// never taken back, and every currency gained is tallied until the result
// screen stops it. On the main level it subscribes to nothing.

#include "game/battle/IProgressBattleController.h"
#include "game/core/save/OrderedDictionary.h"

#include "engine/di/Hooks.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class SignalBus;
}

namespace game {

class GameConfig;
class IBuildingsProvider;
class ICharactersController;
class ICurrencyController;
class ISceneController;
class ITargetBuildingProvider;

class ProgressBattleController final : public IProgressBattleController,
                                       public engine::IInitializable,
                                       public engine::IDisposable {
public:
    static constexpr std::array<float, 3> kStarsLimit{25.0f, 50.0f, 100.0f}; // percent

    ProgressBattleController(engine::SignalBus &signalBus, ISceneController &sceneController,
                             ITargetBuildingProvider &targetBuildingProvider, IBuildingsProvider &buildingsProvider,
                             ICharactersController &charactersController, ICurrencyController &currencyController,
                             GameConfig &gameConfig);
    ~ProgressBattleController() override;

    void Initialize() override;
    void Dispose() override;

    // IProgressBattleController
    engine::Observable<float> OnUpdateProgress() const override { return _onUpdateProgress.AsObservable(); }
    engine::Observable<int32_t> OnUpdateStarsCount() const override { return _onUpdateStarsCount.AsObservable(); }
    float GetCurrentProgress() const override { return _progress * 100.0f; }
    int32_t GetCurrentStarsCount() const override { return _starsCount; }
    const std::vector<CurrencyAmountPtr> &GetCollectedResources() override;
    const std::vector<CurrencyAmountPtr> &GetCollectedResourcesWithReward() override;
    std::vector<CurrencyAmountPtr> GetRewardFromLevel() override;
    void StopCollectResource() override { _isStopCollectResources = true; }

    // Measures the enemy side's start health (also run on SignalLevelStart).
    void LevelStart();

private:
    void OnEnemyDeath(float maxHealth);
    void OnBuildingDestroy(const std::string &guid);
    void OnCurrencyAdd(const CurrencyAmountPtr &amount);
    void UpdateProgress();
    static int32_t StarsFor(float progress);

    engine::SignalBus &_signalBus;
    ISceneController &_sceneController;
    ITargetBuildingProvider &_targetBuildingProvider;
    IBuildingsProvider &_buildingsProvider;
    ICharactersController &_charactersController;
    ICurrencyController &_currencyController;
    GameConfig &_gameConfig;

    float _startEnemyHealth = 0.0f;
    float _currentEnemyHealth = 0.0f;
    float _progress = 0.0f; // a fraction
    int32_t _starsCount = 0;
    OrderedDictionary<std::string, int32_t> _collectedResourcesDic;
    bool _isStopCollectResources = false;
    std::vector<CurrencyAmountPtr> _collectedResourcesCache;
    std::vector<CurrencyAmountPtr> _collectedResourcesWithRewardCache;
    engine::Subject<float> _onUpdateProgress;
    engine::Subject<int32_t> _onUpdateStarsCount;
    engine::CompositeDisposable _disposable;
};

} // namespace game
