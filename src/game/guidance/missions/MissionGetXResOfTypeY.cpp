/*
 * Counts gains of one currency and keeps a marker on the nearest resource that yields it. Init
 * parses the amount and currency, then listens to two sources of gains and to resource repairs. A
 * counted gain that still falls short leads back to PointMarker through OnCountedShort, so the
 * marker is chosen again as the player collects. SetProgress restores the saved count and then
 * adds the rewards held in the game data.
 */
#include "game/guidance/missions/MissionGetXResOfTypeY.h"

#include "game/characters/registry/ICharactersController.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/config/collectables/ICollectedResourceController.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/signals/AppSignals.h"
#include "game/guidance/missions/TargetIndicatorBase.h"

#include "engine/kernel/Log.h"
#include "engine/scene/Transform.h"
#include "engine/signals/SignalBus.h"

namespace game {

MissionGetXResOfTypeY::MissionGetXResOfTypeY(engine::SignalBus &signalBus, ICurrencyController &currencyController,
                                             ICharactersController &charactersController,
                                             ICollectedResourceController &collectedResourceController,
                                             IGameDataController &gameDataController,
                                             ITargetIndicatorsController &targetIndicatorsController,
                                             ICameraHighlightController &cameraHighlightController,
                                             engine::SceneManager *scenes)
    : CurrencyCountingMission(targetIndicatorsController, cameraHighlightController, currencyController, scenes),
      _signalBus(signalBus), _charactersController(charactersController),
      _collectedResourceController(collectedResourceController), _gameDataController(gameDataController) {}

void MissionGetXResOfTypeY::Init() {
    if (!TryParseAmount() || !TryParseCurrencyAmount())
        return;
    auto counted = [this](const CurrencyAmountPtr &amount) { CheckAfterAddCurrencies(amount); };
    Disposable.Add(CurrencyController().OnCurrencyAdd().Subscribe(counted));
    Disposable.Add(_charactersController.OnStack().Subscribe(counted));
    // A repair adds nothing to the count. It only repeats the search, since the repaired resource
    // may now be the nearest one.
    Disposable.Add(_collectedResourceController.OnRepair().Subscribe([this] { PointMarker(); }));
    PointMarker();
}

void MissionGetXResOfTypeY::PointMarker() {
    // Repairs can still be reported after completion, and a finished mission must not get a new
    // marker.
    if (IsCompleted() || _currencyAmount == nullptr)
        return;
    const engine::Transform *leader = _charactersController.PlayerMainTransform();
    // Without a leader the distance is measured from the world origin.
    const glm::vec3 from = leader != nullptr ? leader->Position() : glm::vec3(0.0f);
    CollectedResource *nearest =
        _collectedResourceController.GetNearestMiningResourceByType(from, _currencyAmount->Id());
    // With no resource to point at, the marker goes and the remembered target is cleared. A later
    // repair or counted gain that finds one creates the marker afresh.
    if (nearest == nullptr) {
        DestroyIndicator();
        _lastNearestMiningResource = nullptr;
        return;
    }
    TargetIndicatorBase *marker = Indicator();
    if (marker == nullptr) {
        CreateIndicator(nearest->GetTransform());
    } else if (nearest != _lastNearestMiningResource.Get()) {
        // Moved as made: under the resource with the template's own offset above it.
        marker->GetTransform().SetParent(&nearest->GetTransform(), false);
    }
    _lastNearestMiningResource = nearest;
}

void MissionGetXResOfTypeY::SetProgress(float progress) {
    if (HasError())
        return;
    // The restore comes first, so that the kept rewards are counted on top of the saved progress
    // and not replaced by it.
    RestoreAndCheck(progress);
    TakeKeptBattleRewards();
}

void MissionGetXResOfTypeY::TakeKeptBattleRewards() {
    std::shared_ptr<GameDataVo> data = _gameDataController.CurrentGameData();
    if (data == nullptr || data->LastRewardCurrenciesInBattleForMissions == nullptr)
        return;
    bool reached = false;
    for (const auto &[id, amount] : *data->LastRewardCurrenciesInBattleForMissions)
        if (_currencyAmount != nullptr && id == _currencyAmount->Id())
            reached = CheckCurrency(amount) || reached;
    // The whole collection is emptied, other currencies included, and a save is requested straight
    // away, so that a later load does not count the same rewards again.
    data->LastRewardCurrenciesInBattleForMissions->Clear();
    _signalBus.Fire(SignalSaveGame{});
    UpdateProgress();
    if (reached)
        Complete();
}

std::string MissionGetXResOfTypeY::GetCaption() const {
    return engine::Log::Format(CaptionTemplate(), CurrencyCaption());
}

} // namespace game
