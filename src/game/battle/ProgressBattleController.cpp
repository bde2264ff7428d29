/*
 * Turns enemy losses on a travel level into progress, stars and a reward. LevelStart fixes the
 * total enemy health, then deaths and destroyed buildings subtract their maximum health from it
 * and UpdateProgress publishes the result. Currency gains run separately into a tally by currency
 * id, which is joined with the star reward when the result is asked for. The start total has to be
 * measured before losses arrive, since progress is a share of it.
 */
#include "game/battle/ProgressBattleController.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcBuildingTarget.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/IslandsData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/providers/ITargetBuildingProvider.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/signals/SignalBus.h"

#include <algorithm>

namespace game {
namespace {

// Amounts are 32-bit and wrap, as every other currency sum does.
int32_t WrappingSum(int32_t a, int32_t b) {
    // Signed overflow is undefined in C++, so the sum is made unsigned: 2147483647 plus 1 gives
    // -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

} // namespace

ProgressBattleController::ProgressBattleController(engine::SignalBus &signalBus, ISceneController &sceneController,
                                                   ITargetBuildingProvider &targetBuildingProvider,
                                                   IBuildingsProvider &buildingsProvider,
                                                   ICharactersController &charactersController,
                                                   ICurrencyController &currencyController, GameConfig &gameConfig)
    : _signalBus(signalBus), _sceneController(sceneController), _targetBuildingProvider(targetBuildingProvider),
      _buildingsProvider(buildingsProvider), _charactersController(charactersController),
      _currencyController(currencyController), _gameConfig(gameConfig) {}

ProgressBattleController::~ProgressBattleController() {
    // The subscriptions capture this object, so they must end with it even if nobody called
    // Dispose.
    Dispose();
}

void ProgressBattleController::Initialize() {
    if (!_sceneController.IsTravelLevel())
        return;
    _signalBus.GetStream<SignalLevelStart>().Subscribe([this] { LevelStart(); }).AddTo(_disposable);
    _signalBus.GetStream<SignalCharacterDeath>()
        .Subscribe([this](const SignalCharacterDeath &signal) {
            // Deaths on the player's side are ignored, because LevelStart counts only the enemy's
            // characters.
            if (signal.CharacterView != nullptr && signal.CharacterView->IsEnemy())
                OnEnemyDeath(signal.CharacterView->MaxHealth());
        })
        .AddTo(_disposable);
    _signalBus.GetStream<SignalBuildingDestroyInProcess>()
        .Subscribe([this](const SignalBuildingDestroyInProcess &signal) { OnBuildingDestroy(signal.Guid); })
        .AddTo(_disposable);
    _currencyController.OnCurrencyAdd()
        .Subscribe([this](const CurrencyAmountPtr &amount) { OnCurrencyAdd(amount); })
        .AddTo(_disposable);
}

void ProgressBattleController::Dispose() {
    _disposable.Clear();
}

// Sums maximum, not current, health, because the losses are subtracted as maximum health too. A
// building of 300 and two enemies of 100 give a start of 500.
void ProgressBattleController::LevelStart() {
    float health = 0.0f;
    for (const OcBuildingTarget *target : _targetBuildingProvider.GetEnemyTarget(true)) {
        if (target != nullptr && !target->IsNonDestructable())
            health += target->MaxHealth();
    }
    for (const engine::ObjectRef<CharacterView> &enemy : _charactersController.Enemies()) {
        // The registry holds references that may have expired; an expired one adds nothing.
        if (const CharacterView *alive = enemy.Get())
            health += alive->MaxHealth();
    }
    _startEnemyHealth = health;
    _currentEnemyHealth = health;
}

void ProgressBattleController::OnEnemyDeath(float maxHealth) {
    _currentEnemyHealth -= maxHealth;
    UpdateProgress();
}

void ProgressBattleController::OnBuildingDestroy(const std::string &guid) {
    BuildingView *view = _buildingsProvider.GetBuildingViewByGuid(guid);
    GameEntity *entity = view != nullptr ? view->Entity() : nullptr;
    // The guid leads to the view, its entity and then its target component. If a link is missing
    // the loss cannot be measured, and neither progress nor stars are published.
    const OcBuildingTarget *target =
        entity != nullptr && entity->hasBuildingTarget() ? entity->buildingTarget().Data.Get() : nullptr;
    if (target == nullptr)
        return;
    _currentEnemyHealth -= target->MaxHealth();
    UpdateProgress();
}

void ProgressBattleController::UpdateProgress() {
    // Nothing was there to destroy (every enemy behind a closed island, say):
    // no share of it can be measured, and no star is earned.
    _progress = _startEnemyHealth > 0.0f ? 1.0f - _currentEnemyHealth / _startEnemyHealth : 0.0f;
    _onUpdateProgress.OnNext(_progress * 100.0f);
    const int32_t stars = StarsFor(_progress);
    // The count can only rise. A blow that passes two limits at once sends one notification
    // carrying the new total, not one for each star.
    if (stars <= _starsCount)
        return;
    _starsCount = stars;
    _onUpdateStarsCount.OnNext(_starsCount);
}

int32_t ProgressBattleController::StarsFor(float progress) {
    const float percent = progress * 100.0f;
    // Counts the limits reached, the limit itself included: 60 percent passes 25 and 50 and gives
    // 2, exactly 100 gives 3.
    return static_cast<int32_t>(
        std::count_if(kStarsLimit.begin(), kStarsLimit.end(), [percent](float limit) { return percent >= limit; }));
}

void ProgressBattleController::OnCurrencyAdd(const CurrencyAmountPtr &amount) {
    // Once collecting is stopped the tally is frozen, so currency paid out later does not show up
    // as collected.
    if (_isStopCollectResources || amount == nullptr)
        return;
    int32_t &tally = _collectedResourcesDic[amount->Id()];
    tally = WrappingSum(tally, amount->Amount());
}

const std::vector<CurrencyAmountPtr> &ProgressBattleController::GetCollectedResources() {
    // The returned reference is to this member, which each call rebuilds; a caller that keeps it
    // sees the contents change on the next call.
    _collectedResourcesCache.clear();
    for (const auto &[id, amount] : _collectedResourcesDic)
        _collectedResourcesCache.push_back(
            std::make_shared<CurrencyAmount>(_currencyController.GetCurrencyDataById(id), amount));
    return _collectedResourcesCache;
}

std::vector<CurrencyAmountPtr> ProgressBattleController::GetRewardFromLevel() {
    IslandsData *islands = _gameConfig.GetIslandsTableData();
    if (islands == nullptr)
        return {};
    // The stars are worked out from the progress at this moment, not taken from the stored count.
    // Without an islands table the reward is empty.
    return islands->GetRewardByStarsCount(_sceneController.CurrentLevelIndex(), StarsFor(_progress));
}

const std::vector<CurrencyAmountPtr> &ProgressBattleController::GetCollectedResourcesWithReward() {
    _collectedResourcesWithRewardCache.clear();
    for (const CurrencyAmountPtr &reward : GetRewardFromLevel()) {
        if (reward == nullptr)
            continue;
        // A reward of 100 with 30 tallied in the same currency becomes one entry of 130. A reward
        // with nothing tallied is listed as the same shared object, not a copy.
        const int32_t *tallied = _collectedResourcesDic.Find(reward->Id());
        _collectedResourcesWithRewardCache.push_back(
            tallied != nullptr
                ? std::make_shared<CurrencyAmount>(reward->Currency(), WrappingSum(reward->Amount(), *tallied))
                : reward);
    }
    for (const auto &[id, amount] : _collectedResourcesDic) {
        // Adds the currencies that were collected but are not in the reward, so they follow the
        // rewards in the list and none already merged above appears twice.
        const bool isListed =
            std::any_of(_collectedResourcesWithRewardCache.begin(), _collectedResourcesWithRewardCache.end(),
                        [&id](const CurrencyAmountPtr &listed) { return listed->Id() == id; });
        if (!isListed)
            _collectedResourcesWithRewardCache.push_back(
                std::make_shared<CurrencyAmount>(_currencyController.GetCurrencyDataById(id), amount));
    }
    return _collectedResourcesWithRewardCache;
}

} // namespace game
