/*
 * Holds the level and experience that other systems read, and the subjects that announce their
 * changes. Initialize subscribes to the currency controller, while SetLoadedData supplies the save
 * record and the starting level; before that the level is 0. Subscribers receive observables, so
 * publishing stays inside the class.
 */
#pragma once
// Keeps the ballista level: raises and saves it one step at a time as the
// ballista-experience balance grows, and publishes progress and level-ups.

#include "game/battle/ballista/IBallistaService.h"
#include "game/core/scenes/ISetLoadedData.h"

#include "engine/di/Hooks.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"

#include <memory>
#include <string>

namespace engine {
class SignalBus;
}

namespace game {

class GameConfig;
class IAdController;
class ICurrencyController;
struct BallistaScheme;
struct GameDataVo;

class BallistaService final : public IBallistaService,
                              public ISetLoadedData,
                              public engine::IInitializable,
                              public engine::IDisposable {
public:
    static constexpr const char *kLogOwner = "BallistaService";
    // Same text as BallistaExecuteSystem::AdPlacement: the icon shown there and
    // CanActivateBallista ask about one placement, so the two must change together.
    static constexpr const char *AdPlacement = "ad_rewarded_ballista_refresh";

    BallistaService(engine::SignalBus &signalBus, GameConfig &gameConfig, ICurrencyController &currencyController,
                    IAdController &adController);
    ~BallistaService() override;

    void Initialize() override;
    void Dispose() override;
    void SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool isDefault) override;

    // IBallistaService
    int32_t BallistaLevel() const override { return _ballistaLevel; }
    int32_t BallistaXpValue() const override { return _ballistaXpValue; }
    engine::Observable<OnXpUpdateData> OnXpUpdate() const override { return _onXpUpdate.AsObservable(); }
    engine::Observable<int32_t> OnLevelUp() const override { return _onLevelUp.AsObservable(); }
    int32_t GetLevelByXp(int32_t &nextLevelBound) const override;
    int32_t GetDifferenceXp() const override;
    void Reset() override;
    bool CanActivateBallista(GameEntity &entity) const override;

private:
    void CurrencyChange(const std::string &id);
    void XpUpdate();
    // 0 when the table is missing as well as when it is empty.
    int32_t RowCount() const;
    // Needs an index from 0 to RowCount() - 1; neither the index nor the table pointer is checked.
    const BallistaScheme &Row(int32_t index) const;

    engine::SignalBus &_signalBus;
    GameConfig &_gameConfig;
    ICurrencyController &_currencyController;
    IAdController &_adController;

    int32_t _ballistaLevel = 0;
    // The whole balance, not reduced by a level-up; GetDifferenceXp gives the part inside the
    // level.
    int32_t _ballistaXpValue = 0;
    // Null until SetLoadedData supplies a record, so writers test it first.
    std::shared_ptr<GameDataVo> _gameData;
    engine::Subject<int32_t> _onLevelUp;
    engine::Subject<OnXpUpdateData> _onXpUpdate;
    engine::CompositeDisposable _disposable;
    // Never cleared, so the error is logged once per service even though every experience update
    // checks the table.
    bool _hasLoggedEmptyTable = false;
};

} // namespace game
