/*
 * Copies a changed experience balance into the player model, compares it with running sums of the
 * level table, and publishes level-ups and progress. Loading takes another path: it sets the
 * level, then the experience, and reports progress without raising the level. The level search and
 * the progress both read the player model, so it must be updated before either is called.
 */
#include "game/config/currencies/PlayerService.h"

#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/LevelsConfig.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/signals/AppSignals.h"

#include "engine/kernel/Log.h"
#include "engine/signals/SignalBus.h"

#include <algorithm>
#include <limits>

namespace game {
namespace {

constexpr const char *kOwner = "PlayerService";

// Entries 0 … index, stopping at the table's end.
int64_t SumTo(const std::vector<int32_t> &table, int64_t index) {
    // 64 bits, since a sum of 32-bit entries can pass their range. An index of -1 gives 0.
    int64_t sum = 0;
    const int64_t last = std::min<int64_t>(index, static_cast<int64_t>(table.size()) - 1);
    for (int64_t i = 0; i <= last; ++i)
        sum += table[static_cast<size_t>(i)];
    return sum;
}

int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

PlayerService::PlayerService(engine::SignalBus &signalBus, GameConfig &gameConfig,
                             ICurrencyController &currencyController, IPlayer &player)
    : _signalBus(signalBus), _gameConfig(gameConfig), _currencyController(currencyController), _player(player) {}

const std::vector<int32_t> &PlayerService::XpLevels() const {
    // Static because a reference to it is returned. Its single entry keeps table.back() valid in
    // GetLevelByXp and gives no level above 1.
    static const std::vector<int32_t> kNoLevels{0};
    const LevelsConfig *levels = _gameConfig.GetLevelsConfigData();
    return levels != nullptr && !levels->XpLevels.empty() ? levels->XpLevels : kNoLevels;
}

// Returns a level counted from 1 and, as the bound, the experience that level spans. With [0, 100,
// 200] and level 1, experience 150 passes the sums 0 and 100, stops at 300 and gives level 2 with
// bound 200. At 300 no sum is greater, so the result is level 3, the table's size, with the last
// entry as bound.
int32_t PlayerService::GetLevelByXp(int32_t &nextLevelBound) const {
    const std::vector<int32_t> &table = XpLevels();
    const int64_t count = static_cast<int64_t>(table.size());
    const int64_t xp = _player.Xp().Value();
    const int64_t start = std::max<int64_t>(0, int64_t{_player.Level().Value()} - 1);
    if (start < count) {
        int64_t sum = SumTo(table, start);
        for (int64_t index = start; index < count; ++index) {
            if (index > start)
                sum += table[static_cast<size_t>(index)];
            if (sum > xp) {
                nextLevelBound = table[static_cast<size_t>(index)];
                return static_cast<int32_t>(index);
            }
        }
    }
    nextLevelBound = table.back();
    return static_cast<int32_t>(count);
}

int32_t PlayerService::GetDifferenceXp() const {
    const int32_t level = _player.Level().Value();
    const int32_t xp = _player.Xp().Value();
    if (level <= 0)
        return xp;
    // At level 2 of [0, 100, 200], experience 150 gives 150 - (0 + 100) = 50.
    return Saturate(int64_t{xp} - SumTo(XpLevels(), int64_t{level} - 1));
}

void PlayerService::Initialize() {
    _currencyController.OnCurrencyChange()
        .Subscribe([this](const std::string &id) { OnCurrencyChange(id); })
        .AddTo(_disposables);
}

void PlayerService::OnCurrencyChange(const std::string &id) {
    const CurrencyData *currency = _currencyController.GetCurrencyDataById(id);
    if (currency == nullptr || !currency->IsXp())
        return;
    _player.SetXp(_currencyController.GetAmount(*currency));
    UpdateLevel();
}

void PlayerService::UpdateLevel() {
    // The first search already runs as far as the experience reaches, so its bound belongs to the
    // final level and the later ones are ignored.
    int32_t bound = 0;
    int32_t reached = GetLevelByXp(bound);
    while (_player.Level().Value() < reached) {
        const int32_t level = _player.Level().Value() + 1;
        _player.SetLevel(level);
        if (_gameData != nullptr) {
            // Written before the signal, so that a save made by its handler holds the new level.
            _gameData->PlayerLevel = level;
            _signalBus.Fire(SignalSaveGame{});
        } else {
            engine::Log::Warning(kOwner, "level up before the saved game is applied; not saved");
        }
        _onLevelUp.OnNext(level);
        int32_t ignored = 0;
        reached = GetLevelByXp(ignored);
    }
    _onXpUpdate.OnNext(OnXpUpdateData{GetDifferenceXp(), bound});
}

void PlayerService::SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool /*useDefaultData*/) {
    _gameData = gameData;
    const int32_t saved = gameData != nullptr ? gameData->PlayerLevel : 0;
    if (saved < 0) {
        engine::Log::Error(kOwner, engine::Log::Format("saved PlayerLevel {0} is negative; starting at 1", saved));
    }
    _player.SetLevel(saved <= 0 ? 1 : saved);
    for (const auto &[id, currency] : _currencyController.CurrencyData()) {
        if (!currency->IsXp())
            continue;
        _player.SetXp(_currencyController.GetAmount(*currency));
        int32_t bound = 0;
        // Called for the bound alone; the returned level is not applied.
        GetLevelByXp(bound);
        _onXpUpdate.OnNext(OnXpUpdateData{GetDifferenceXp(), bound});
    }
}

void PlayerService::Dispose() {
    _disposables.Dispose();
}

} // namespace game
