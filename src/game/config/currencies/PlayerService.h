#pragma once
// Turns the balance of the experience currency into the player's level:
// raises the level one step at a time (never lowers it), saves it, and
// publishes each level gained and the progress inside the current level.
// Runs inside the currency service's add, spend or set, before its save.

#include "game/config/currencies/IPlayerService.h"
#include "game/core/scenes/ISetLoadedData.h"

#include "engine/di/Hooks.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class SignalBus;
} // namespace engine

namespace game {

class GameConfig;
class ICurrencyController;
struct GameDataVo;

class PlayerService final : public IPlayerService,
                            public ISetLoadedData,
                            public engine::IInitializable,
                            public engine::IDisposable {
public:
    PlayerService(engine::SignalBus &signalBus, GameConfig &gameConfig, ICurrencyController &currencyController,
                  IPlayer &player);

    IPlayer &Player() const override { return _player; }
    engine::Observable<OnXpUpdateData> OnXpUpdate() const override { return _onXpUpdate.AsObservable(); }
    engine::Observable<int32_t> OnLevelUp() const override { return _onLevelUp.AsObservable(); }
    // A saved level past the table's end finds no higher level and keeps its own.
    int32_t GetLevelByXp(int32_t &nextLevelBound) const override;
    int32_t GetDifferenceXp() const override;

    // Follows the changes of the experience currency.
    void Initialize() override;
    // Takes the saved level (0 reads as 1) without recomputing it, then
    // publishes the progress of each experience currency.
    void SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool useDefaultData) override;
    void Dispose() override;

private:
    // XpLevels of the levels table; a missing or empty table acts as [0].
    const std::vector<int32_t> &XpLevels() const;
    void OnCurrencyChange(const std::string &id);
    void UpdateLevel();

    engine::SignalBus &_signalBus;
    GameConfig &_gameConfig;
    ICurrencyController &_currencyController;
    IPlayer &_player;
    engine::CompositeDisposable _disposables;
    engine::Subject<int32_t> _onLevelUp;
    engine::Subject<OnXpUpdateData> _onXpUpdate;
    std::shared_ptr<GameDataVo> _gameData; // absent until the save is applied
};

} // namespace game
