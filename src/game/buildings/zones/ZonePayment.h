#pragma once
// The payment of a zone's price piece by flying piece, shared by the build
// and upgrade zones: the counters on the zone's canvas, batches flown from
// the leader's balance, each arrival spent and saved, and the clearing once
// everything is paid. The zone systems decide when it runs and what
// completes it.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/core/save/SavedCollections.h"

#include "engine/ecs/Entity.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SignalBus;
}

namespace game {

class CanvasBuild;
class GameEntity;
struct GameDataVo;
struct LevelVo;
class ICharactersController;
class ICurrencyController;
class TriggerZone;
class UiCurrencyView;

class ZonePayment {
public:
    using Prices = std::vector<CurrencyAmountPtr>;
    // Building guid to currency id to the amount paid so far.
    using Accumulated = SavedTable<std::string, SavedTable<std::string, int32_t>>;

    // What the zone system answers about its own zones.
    struct Rules {
        // The level record's table of partial payments this zone kind keeps.
        Accumulated LevelVo::*accumulated = nullptr;
        // The prices due now; read again at the end of every batch.
        std::function<Prices(GameEntity &)> prices;
        // Whether this zone is still the one the leader activated last.
        std::function<bool(GameEntity &)> isTriggerActive;
        // Every price is paid.
        std::function<void(GameEntity &)> complete;
    };

    ZonePayment(std::string owner, engine::SignalBus &signalBus, ICurrencyController &currencyController,
                ICharactersController &charactersController, Rules rules);

    // The saved game whose level record takes the partial payments.
    void SetGameData(std::shared_ptr<GameDataVo> gameData) { _gameData = std::move(gameData); }

    // A callback that runs `action` on the entity while the entity lives.
    template <class Action> static auto WhileAlive(GameEntity &entity, Action action) {
        return [ref = engine::EntityRef<GameEntity>(&entity), action] {
            if (GameEntity *alive = ref.Get())
                action(*alive);
        };
    }

    // The counter of a currency on the canvas, made (with its icon) on first use.
    UiCurrencyView *Counter(CanvasBuild &canvas, const std::string &currencyId);
    // Sets the counter's maximum while nothing is paid, then shows what is due.
    void ShowPrice(CanvasBuild &canvas, const CurrencyAmount &price);
    // Every price with a currency has a full counter (no prices: true).
    bool IsComplete(CanvasBuild &canvas, const Prices &prices);
    // The leader stands in the zone: completes at once when all is paid, else
    // starts a batch per price with a currency. Without canvas or zone nothing pays.
    void Begin(GameEntity &entity, CanvasBuild *canvas, TriggerZone *zone);
    // Every price due now is paid (no canvas: never).
    bool IsComplete(GameEntity &entity, CanvasBuild *canvas);
    // A batch of one currency: min(remaining, balance) units from the leader.
    void StartBatch(GameEntity &entity, CanvasBuild &canvas, TriggerZone &zone, const CurrencyAmountPtr &price);
    // No further piece is launched; pieces in the air still land and pay.
    void Stop(CanvasBuild *canvas);
    // Every counter back to nothing paid, without removing it.
    void ResetCounters(CanvasBuild &canvas);
    // The counters leave the canvas; the next price makes new ones.
    static void RemoveCounters(CanvasBuild &canvas);
    // Removes the building's saved entry, when there is one.
    void ForgetSaved(const std::string &guid);
    // A saved partial payment added to its counter; a negative one is
    // damaged data: logged and restored as nothing paid.
    void Restore(GameEntity &entity, CanvasBuild &canvas, int32_t count, const std::string &currencyId);

private:
    void OnArrival(GameEntity &entity, UiCurrencyView &counter, const CurrencyAmount &piece);
    void OnBatchComplete(GameEntity &entity, CanvasBuild &canvas, TriggerZone &zone, const std::string &currencyId);
    void Save(GameEntity &entity, const UiCurrencyView &counter);
    Accumulated Table();

    std::string _owner; // the class name its log lines carry
    engine::SignalBus &_signalBus;
    ICurrencyController &_currencyController;
    ICharactersController &_charactersController;
    Rules _rules;
    std::shared_ptr<GameDataVo> _gameData;
};

} // namespace game
