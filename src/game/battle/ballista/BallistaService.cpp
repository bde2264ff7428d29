/*
 * Derives the ballista level from the total experience balance by walking the configured table.
 * Balance changes and freshly loaded data both end in CurrencyChange, which copies the balance and
 * lets XpUpdate raise the level, store it, request a save and notify listeners. GetDifferenceXp
 * and GetLevelByXp compute from _ballistaLevel and _ballistaXpValue, so both fields must be
 * current before either is called. XpUpdate only raises the level; it drops through Reset or a new
 * SetLoadedData.
 */
#include "game/battle/ballista/BallistaService.h"

#include "game/buildings/components/OcBallista.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/BallistaData.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/signals/AppSignals.h"
#include "game/monetisation/IAdController.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"

#include <algorithm>

namespace game {

BallistaService::BallistaService(engine::SignalBus &signalBus, GameConfig &gameConfig,
                                 ICurrencyController &currencyController, IAdController &adController)
    : _signalBus(signalBus), _gameConfig(gameConfig), _currencyController(currencyController),
      _adController(adController) {}

BallistaService::~BallistaService() = default;

void BallistaService::Initialize() {
    _currencyController.OnCurrencyChange()
        .Subscribe([this](const std::string &id) { CurrencyChange(id); })
        .AddTo(_disposable);
}

void BallistaService::Dispose() {
    _disposable.Dispose();
}

void BallistaService::SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool) {
    _gameData = gameData;
    // A missing record or a stored 0, which is what Reset writes, starts at level 1.
    _ballistaLevel = _gameData && _gameData->BallistaLevel != 0 ? _gameData->BallistaLevel : 1;
    // A table shortened by remote configuration tops out at its row count.
    _ballistaLevel = std::min(_ballistaLevel, std::max(RowCount(), 1));
    for (const auto &entry : _currencyController.CurrencyData()) {
        const CurrencyData *currency = entry.second;
        if (currency == nullptr || !currency->IsBallistaXp())
            continue;
        // The balance has to be copied first, because GetLevelByXp and GetDifferenceXp read the
        // field.
        _ballistaXpValue = _currencyController.GetAmount(*currency);
        int32_t bound = 0;
        GetLevelByXp(bound);
        // Publishes progress for the level as loaded; the CurrencyChange call after it may still
        // raise the level and publish again.
        _onXpUpdate.OnNext({GetDifferenceXp(), bound});
        CurrencyChange(currency->Id());
    }
}

int32_t BallistaService::RowCount() const {
    const BallistaData *table = _gameConfig.GetBallistaData();
    return table == nullptr ? 0 : static_cast<int32_t>(table->BallistaTableData.size());
}

const BallistaScheme &BallistaService::Row(int32_t index) const {
    return _gameConfig.GetBallistaData()->BallistaTableData[static_cast<size_t>(index)];
}

// The balance is a running total, so the requirements of the rows already passed are subtracted.
// With requirements 0, 10, 20, level 2 and 15 experience, the result is 15 - (0 + 10) = 5. The row
// limit keeps the index inside a table shorter than the level.
int32_t BallistaService::GetDifferenceXp() const {
    if (_ballistaLevel <= 0)
        return _ballistaXpValue;
    int32_t reached = 0;
    const int32_t rows = std::min(_ballistaLevel, RowCount());
    for (int32_t i = 0; i < rows; ++i)
        reached += Row(i).BallistaReqXP;
    return _ballistaXpValue - reached;
}

// Level L has used up rows 0 to L-1, so row L holds the next requirement, and the index of the
// first row not met is itself the level. Requirements 0, 10, 20 at level 1 with 12 experience: row
// 1 is met, row 2 is not, so the result is 2 with bound 20.
int32_t BallistaService::GetLevelByXp(int32_t &nextLevelBound) const {
    const int32_t rows = RowCount();
    if (rows == 0) {
        nextLevelBound = 0;
        return std::max(_ballistaLevel, 1);
    }
    // Every further row is compared with the same difference: only the first
    // step decides a level-up, the update then walks again from the new level.
    const int32_t difference = GetDifferenceXp();
    for (int32_t i = std::max(_ballistaLevel, 0); i < rows; ++i) {
        if (Row(i).BallistaReqXP > difference) {
            nextLevelBound = Row(i).BallistaReqXP;
            return i;
        }
    }
    // Reached when no remaining row exceeds the difference, or at the top level, where the loop
    // does not run; the last requirement then serves as the bound.
    nextLevelBound = Row(rows - 1).BallistaReqXP;
    return rows;
}

void BallistaService::CurrencyChange(const std::string &id) {
    const CurrencyData *currency = _currencyController.GetCurrencyDataById(id);
    if (currency == nullptr || !currency->IsBallistaXp())
        return;
    _ballistaXpValue = _currencyController.GetAmount(*currency);
    XpUpdate();
}

void BallistaService::XpUpdate() {
    if (RowCount() == 0 && !_hasLoggedEmptyTable) {
        _hasLoggedEmptyTable = true;
        engine::Log::Error(kLogOwner, "the ballista table has no rows: the ballista stays at level 1");
    }
    int32_t bound = 0;
    int32_t level = GetLevelByXp(bound);
    // Walks again after each step because the passed row now counts as spent. Requirements 0, 10,
    // 20, 30 with 35 experience at level 1: the first walk says 4, at level 2 the difference 25
    // gives 3, at level 3 the difference 5 gives 3, and the loop ends there.
    while (_ballistaLevel < level) {
        ++_ballistaLevel;
        // The record takes the new level before the save signal goes out, so a save made in
        // response contains it.
        if (_gameData)
            _gameData->BallistaLevel = _ballistaLevel;
        _signalBus.Fire(SignalSaveGame{});
        _onLevelUp.OnNext(_ballistaLevel);
        int32_t ignored = 0;
        level = GetLevelByXp(ignored);
    }
    _onXpUpdate.OnNext({GetDifferenceXp(), bound});
}

void BallistaService::Reset() {
    if (_gameData)
        _gameData->BallistaLevel = 0;
    // Cleared before the balance is set, so an experience update caused by SetCurrency counts from
    // level 0 and not from the old level.
    _ballistaLevel = 0;
    const CurrencyData *currency = _currencyController.GetBallistaXpCurrencyData();
    if (currency == nullptr)
        return;
    _currencyController.SetCurrency(std::make_shared<CurrencyAmount>(currency, 0));
}

// The active free part of the canvas stands for "off cooldown"; BallistaExecuteSystem switches it.
// While a salvo hides the canvas the part is inactive in the hierarchy, so the answer then depends
// on tickets or an ad.
bool BallistaService::CanActivateBallista(GameEntity &entity) const {
    const OcBallista *ballista = entity.hasBallista() ? entity.ballista().Data.Get() : nullptr;
    const CanvasMachine *canvas = ballista != nullptr ? ballista->CanvasInfo() : nullptr;
    const engine::SceneObject *freeRoot = canvas != nullptr ? canvas->View.freeRoot.Get() : nullptr;
    if (freeRoot != nullptr && freeRoot->ActiveInHierarchy())
        return true;
    if (_currencyController.HasTickets())
        return true;
    return _adController.CanActivateReward(AdPlacement);
}

} // namespace game
