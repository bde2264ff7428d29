/*
 * Moves a zone's price from the player's balance into counters on the zone's canvas. Begin starts
 * one batch per currency, each landing piece goes through OnArrival, which pays and saves it, and
 * the end of a batch either completes the zone or starts another batch for the same currency. The
 * counters hold the running totals while the level record keeps a copy of them by building guid.
 * Game data has to be set before anything can be saved; without it payment still runs but leaves
 * no record.
 */
#include "game/buildings/zones/ZonePayment.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/CanvasBuild.h"
#include "game/buildings/zones/CollectionCurrencyView.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/signals/AppSignals.h"
#include "game/screens/common/UiCurrencyView.h"

#include "engine/kernel/Log.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace game {
namespace {

// Returns a reference, so the fallback has to be static: a local string would be gone before the
// caller read it.
const std::string &GuidOf(GameEntity &entity) {
    static const std::string kNone;
    BuildingView *view = entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
    return view != nullptr ? view->Guid() : kNone;
}

// The handle is emptied after the kill so that the counter does not keep hold of a stopped tween.
void KillSpend(UiCurrencyView &counter) {
    counter.SpendCurrencyTween.Kill();
    counter.SpendCurrencyTween = {};
}

} // namespace

ZonePayment::ZonePayment(std::string owner, engine::SignalBus &signalBus, ICurrencyController &currencyController,
                         ICharactersController &charactersController, Rules rules)
    : _owner(std::move(owner)), _signalBus(signalBus), _currencyController(currencyController),
      _charactersController(charactersController), _rules(std::move(rules)) {}

UiCurrencyView *ZonePayment::Counter(CanvasBuild &canvas, const std::string &currencyId) {
    // Has to be asked before CurrencyView, which makes the missing counter; afterwards every
    // counter would look old and none would get its icon.
    const bool isNew = !canvas.Currencies.contains(currencyId);
    UiCurrencyView *counter = canvas.CurrencyView(currencyId);
    if (counter != nullptr && isNew) {
        const CurrencyData *currency = _currencyController.GetCurrencyDataById(currencyId);
        if (engine::Image *icon = counter->icon.Get(); icon != nullptr && currency != nullptr)
            icon->sprite = currency->Icon();
    }
    return counter;
}

void ZonePayment::ShowPrice(CanvasBuild &canvas, const CurrencyAmount &price) {
    UiCurrencyView *counter = Counter(canvas, price.Id());
    if (counter == nullptr)
        return;
    // A partly paid counter keeps its maximum here. With a price of 100 and 30 already paid, the
    // amount shown is 70.
    if (counter->AccumulatedProgressAmount == 0)
        counter->SetMaxProgress(price.Amount());
    counter->ShowAmount(price.Amount() - counter->AccumulatedProgressAmount);
}

bool ZonePayment::IsComplete(CanvasBuild &canvas, const Prices &prices) {
    // A price without a currency can never be paid; it is skipped, as when
    // showing and batching, so that the rest can complete.
    return std::all_of(prices.begin(), prices.end(), [&](const CurrencyAmountPtr &price) {
        if (price == nullptr || !price->IsValid())
            return true;
        // Asking can itself add a counter to the canvas. A counter that cannot be had counts as
        // unpaid, so the zone does not complete by mistake.
        UiCurrencyView *counter = Counter(canvas, price->Id());
        return counter != nullptr && counter->IsFull();
    });
}

void ZonePayment::Begin(GameEntity &entity, CanvasBuild *canvas, TriggerZone *zone) {
    if (canvas == nullptr || zone == nullptr)
        return;
    // A zone already paid in full has to complete here: with nothing remaining StartBatch launches
    // no batch, so OnBatchComplete would never be reached.
    if (IsComplete(entity, canvas)) {
        _rules.complete(entity);
        return;
    }
    for (const CurrencyAmountPtr &price : _rules.prices(entity)) {
        if (price != nullptr && price->IsValid())
            StartBatch(entity, *canvas, *zone, price);
    }
}

bool ZonePayment::IsComplete(GameEntity &entity, CanvasBuild *canvas) {
    return canvas != nullptr && IsComplete(*canvas, _rules.prices(entity));
}

void ZonePayment::StartBatch(GameEntity &entity, CanvasBuild &canvas, TriggerZone &zone,
                             const CurrencyAmountPtr &price) {
    UiCurrencyView *counter = Counter(canvas, price->Id());
    if (counter == nullptr)
        return;
    // Set before Remaining is read, so that the batch is sized from the price due now, even if it
    // changed since the counter was made.
    counter->SetMaxProgress(price->Amount());
    const int32_t remaining = counter->Remaining();
    if (remaining <= 0 || !counter->IsCompleted())
        return;
    // Sized once: pieces in the air for other zones are not subtracted; each
    // arrival checks the balance again.
    const int32_t amount = std::min(remaining, _currencyController.GetAmount(*price->Currency()));
    // With 50 remaining and a balance of 30 the batch is 30; with an empty balance nothing is
    // launched.
    if (amount <= 0)
        return;
    // The callbacks run after this call has returned, when the building, canvas or zone may be
    // gone. They therefore hold weak references and a copy of the id, not the parameters. They
    // also capture this, so the ZonePayment must outlive its batches.
    engine::EntityRef<GameEntity> owner(&entity);
    engine::ObjectRef<CanvasBuild> canvasRef(canvas);
    engine::ObjectRef<TriggerZone> zoneRef(zone);
    const std::string currencyId = price->Id();
    counter->SpendCurrencyTween = _currencyController.SpendGradualResources(
        *counter, std::make_shared<CurrencyAmount>(price->Currency(), amount), zone.GetTransform().Position(),
        _charactersController.PlayerMainTransform(),
        [this, owner](UiCurrencyView &landed, LootAnimation &piece) {
            const CurrencyAmountPtr &pieceAmount = piece.GetCurrencyAmount();
            if (GameEntity *alive = owner.Get(); alive != nullptr && pieceAmount != nullptr)
                OnArrival(*alive, landed, *pieceAmount);
        },
        [this, owner, canvasRef, zoneRef, currencyId](UiCurrencyView &) {
            GameEntity *alive = owner.Get();
            if (alive != nullptr && canvasRef && zoneRef)
                OnBatchComplete(*alive, *canvasRef, *zoneRef, currencyId);
        });
}

void ZonePayment::OnArrival(GameEntity &entity, UiCurrencyView &counter, const CurrencyAmount &piece) {
    // Batches are sized from the balance when they start, so two zones paid
    // at once can have more pieces in the air than the player holds: a piece
    // the balance no longer covers pays nothing.
    const int32_t held = piece.Currency() != nullptr ? _currencyController.GetAmount(*piece.Currency()) : 0;
    // A piece of 10 with only 4 held pays 4; with nothing held it pays nothing and the counter
    // stays as it was.
    const int32_t amount = std::min(piece.Amount(), held);
    if (amount <= 0)
        return;
    // Counter and balance both change before Save, which records the counter's new total and then
    // fires SignalSaveGame.
    counter.IncrementProgress(amount);
    _currencyController.SpendCurrency(std::make_shared<CurrencyAmount>(piece.Currency(), amount), true);
    Save(entity, counter);
    counter.ShowAmount(counter.Remaining());
}

ZonePayment::Accumulated ZonePayment::Table() {
    LevelVo *level = _gameData != nullptr ? _gameData->LevelVo.get() : nullptr;
    if (level == nullptr || _rules.accumulated == nullptr)
        return nullptr;
    // A reference, so that a table made here is stored in the level record and not just in a local
    // handle. Null is returned only without a level record or a table member, and callers then
    // skip their work.
    Accumulated &table = level->*_rules.accumulated;
    if (table == nullptr)
        table = NewTable<std::string, SavedTable<std::string, int32_t>>();
    return table;
}

void ZonePayment::Save(GameEntity &entity, const UiCurrencyView &counter) {
    Accumulated accumulated = Table();
    if (accumulated == nullptr)
        return;
    SavedTable<std::string, int32_t> &paid = (*accumulated)[GuidOf(entity)];
    if (paid == nullptr)
        paid = NewTable<std::string, int32_t>();
    // Stores the running total, not the piece: after pieces of 10 and 5 the entry reads 15.
    paid->Set(counter.CurrencyId, counter.AccumulatedProgressAmount);
    _signalBus.Fire(SignalSaveGame{});
}

void ZonePayment::OnBatchComplete(GameEntity &entity, CanvasBuild &canvas, TriggerZone &zone,
                                  const std::string &currencyId) {
    const Prices prices = _rules.prices(entity);
    // Checked before the leader's position, so a zone whose last pieces land after he has left
    // still completes.
    if (IsComplete(canvas, prices)) {
        _rules.complete(entity);
        return;
    }
    // Only the zone the leader still stands in pays on, so a zone he left
    // never draws on the balance another zone is taking.
    if (!_rules.isTriggerActive(entity) || _currencyController.GetAmount(currencyId) <= 0)
        return;
    // Picks up what the player earned meanwhile: a price of 100 begun with a balance of 30 goes on
    // with a batch of 20 if 20 have come in since. A currency no longer among the prices ends
    // here.
    for (const CurrencyAmountPtr &price : prices) {
        if (price != nullptr && price->IsValid() && price->Id() == currencyId) {
            StartBatch(entity, canvas, zone, price);
            return;
        }
    }
}

// Paid amounts stay in the counters, so a later Begin goes on from them.
void ZonePayment::Stop(CanvasBuild *canvas) {
    if (canvas == nullptr)
        return;
    for (auto &[id, counter] : canvas->Currencies) {
        if (counter != nullptr)
            KillSpend(*counter);
    }
}

void ZonePayment::ResetCounters(CanvasBuild &canvas) {
    for (auto &[id, counter] : canvas.Currencies) {
        if (counter == nullptr)
            continue;
        // Both tweens are stopped before Reset, so that neither goes on working on a counter that
        // has just been cleared.
        counter->PunchScaleTween.Kill();
        KillSpend(*counter);
        counter->Reset();
    }
}

void ZonePayment::RemoveCounters(CanvasBuild &canvas) {
    // The map must be emptied along with the view: Counter takes an id still in it for an existing
    // counter and would not set its icon again.
    canvas.Currencies.clear();
    if (CollectionCurrencyView *collection = canvas.collectionCurrencyView.Get())
        collection->Clear();
}

// Fires no SignalSaveGame, unlike Save, so the removal waits for a save asked for elsewhere.
void ZonePayment::ForgetSaved(const std::string &guid) {
    Accumulated accumulated = Table();
    if (accumulated != nullptr)
        accumulated->Remove(guid);
}

void ZonePayment::Restore(GameEntity &entity, CanvasBuild &canvas, int32_t count, const std::string &currencyId) {
    UiCurrencyView *counter = Counter(canvas, currencyId);
    if (counter == nullptr)
        return;
    if (count < 0) {
        engine::Log::ErrorF(_owner, "saved amount {0} of {1} for {2} is negative; restored as 0", count, currencyId,
                            GuidOf(entity));
        return;
    }
    // Adds to what the counter already holds, so this should run once per currency on a counter
    // with nothing paid.
    counter->IncrementProgress(count);
}

} // namespace game
