/*
 * Keeps the world displays of production buildings in step with their piles and cycles, and feeds
 * converters from the player. Initialize subscribes to the produce and collect events, which
 * redraw through UpdateCollectInCanvas; a finished cycle first takes its inputs from the counters.
 * Execute handles entities that have just gained a ProductionCurrency record: plain producers are
 * drawn once, converters are also wired to their drop zone and level events. Delivered amounts
 * live in the converter view's counters, so consumption, feeding and drawing share that state.
 * Delivery callbacks may run late and therefore check the shared _alive flag first.
 */
#include "game/economy/production/ProductionCurrencyAddedReactiveSystem.h"

#include "game/battle/formations/StockFormation.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/CollectionCurrencyView.h"
#include "game/buildings/zones/StockZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/buildings/zones/ZoneCanvases.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/characters/tasks/CharactersHelper.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/economy/production/ICollectionZoneExecuteSystem.h"
#include "game/economy/production/IProductionCurrencyExecuteSystem.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/production/OcProductionCurrency.h"
#include "game/economy/production/OcResourceConverter.h"
#include "game/screens/common/UiCurrencyConverterView.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/common/UiWorldCanvasViews.h"
#include "game/ui_framework/ExtensionsUi.h"

#include "engine/kernel/Log.h"
#include "engine/scene/ActiveSwitch.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace game {
namespace {

constexpr const char *kOwner = "ProductionCurrencyAddedReactiveSystem";
constexpr float kPunch = 0.1f;
constexpr float kPunchDuration = 0.1f;
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1.0f;

BuildingView *ViewOf(GameEntity &entity) {
    return entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
}

// An entity without a view counts as level 0, the same as a building not yet built, so callers
// need one test for both.
int32_t LevelOf(GameEntity &entity) {
    const BuildingView *view = ViewOf(entity);
    return view != nullptr ? view->Level() : 0;
}

OcProductionCurrency *ProducerOf(GameEntity &entity) {
    return entity.hasProductionCurrency() ? entity.productionCurrency().Data.Get() : nullptr;
}

OcResourceConverter *ConverterOf(GameEntity &entity) {
    return entity.hasResourceConverter() ? entity.resourceConverter().Data.Get() : nullptr;
}

// Counts the pieces lying on the pile, not the amounts they carry. A missing zone, stock or
// formation reads as an empty pile.
int32_t PileCount(const OcCollectionZone *zone) {
    const StockZone *stock = zone != nullptr ? zone->StockZone() : nullptr;
    const StockFormation *formation = stock != nullptr ? stock->stockFormation.Get() : nullptr;
    return formation != nullptr ? static_cast<int32_t>(formation->lootAnimations.size()) : 0;
}

const engine::Sprite *IconOf(const CurrencyAmountPtr &amount) {
    return amount != nullptr && amount->Currency() != nullptr ? amount->Currency()->Icon() : nullptr;
}

void SetIcon(engine::Image *image, const engine::Sprite *sprite) {
    if (image != nullptr)
        image->sprite = sprite;
}

void SetFill(engine::Image *image, float fill) {
    if (image != nullptr)
        image->SetFillAmount(fill);
}

// Share of the current cycle already run: an accumulated time of 1.5 with an interval of 6 gives
// 0.25. An interval of 0, as for a level without a row, gives 0 and avoids the division. The
// entity must hold a ProductionCurrency record, which is read here without a check.
float CycleShare(GameEntity &entity, const OcProductionCurrency &producer, int32_t level) {
    const float interval = producer.ProduceInterval(level);
    return interval > 0.0f ? entity.productionCurrency().AccumulatedTime / interval : 0.0f;
}

// A delivery into the counter is under way: its run is active or pieces are in the air.
bool IsReceiving(const UiCurrencyView &counter) {
    return counter.SpendCurrencyTween.IsActive() || !counter.IsCompleted();
}

// The counter already shows these numbers (its punch is not restarted).
bool Shows(const UiCurrencyView &counter, int32_t amount, int32_t maximum) {
    // The comparison is on formatted text, so two numbers that format alike count as already
    // shown. If either text is missing the answer is false and the caller updates each time.
    const engine::Text *shown = counter.textAmount.Get();
    const engine::Text *most = counter.textMaximum.Get();
    return shown != nullptr && most != nullptr && shown->text == ExtensionsUi::FormatNumber(amount) &&
           most->text == ExtensionsUi::FormatNumber(maximum);
}

// Wraps an action for events that may fire after the entity is gone: the entity is held by a
// reference that is resolved on each call, and a dead one makes the call do nothing. The event's
// own arguments are accepted and ignored, so one wrapper fits events of different signatures.
template <class Action> auto WhileAlive(GameEntity &entity, Action action) {
    return [ref = engine::EntityRef<GameEntity>(&entity), action](auto &&...) {
        if (GameEntity *alive = ref.Get())
            action(*alive);
    };
}

} // namespace

// The collector gathers entities when a ProductionCurrency record is added, so Execute does set-up
// work; the running updates come from the events subscribed in Initialize.
ProductionCurrencyAddedReactiveSystem::ProductionCurrencyAddedReactiveSystem(
    GameContext &context, ICurrencyController &currencyController,
    IProductionCurrencyExecuteSystem &productionCurrencyExecuteSystem,
    ICollectionZoneExecuteSystem &collectionZoneExecuteSystem, ICharactersController &charactersController)
    : ReactiveSystem(context.CreateCollector({GameMatcher::ProductionCurrency().Added()})),
      _currencyController(currencyController), _productionCurrencyExecuteSystem(productionCurrencyExecuteSystem),
      _collectionZoneExecuteSystem(collectionZoneExecuteSystem), _charactersController(charactersController) {}

// Delivery callbacks hold their own copy of _alive and can still be called by a running tween
// after this object is gone. Clearing the flag makes them return before they touch anything.
ProductionCurrencyAddedReactiveSystem::~ProductionCurrencyAddedReactiveSystem() {
    *_alive = false;
}

// ---- the displays of every production building ----

void ProductionCurrencyAddedReactiveSystem::Initialize() {
    // One handler serves both the start and the progress of a cycle, since each redraws from the
    // current state and needs nothing from the event except the entity.
    auto update = [this](GameEntity *entity) {
        if (entity != nullptr)
            UpdateCollectInCanvas(*entity);
    };
    _productionCurrencyExecuteSystem.OnProduceStart().Subscribe(update).AddTo(_disposable);
    _productionCurrencyExecuteSystem.OnProduceUpdate().Subscribe(update).AddTo(_disposable);
    _productionCurrencyExecuteSystem.OnProduceComplete()
        .Subscribe([this](GameEntity *entity) {
            if (entity == nullptr)
                return;
            // The inputs must leave the counters before the redraw, or the converter canvas would
            // show the amounts from before the finished cycle.
            SpendResourceConverterAmount(*entity);
            UpdateCollectInCanvas(*entity);
        })
        .AddTo(_disposable);
    _collectionZoneExecuteSystem.OnCollectFromStockComplete()
        .Subscribe([this](GameEntity *entity) {
            // Collection zones can belong to entities that produce nothing, so the record is
            // checked before drawing.
            if (entity != nullptr && entity->hasProductionCurrency())
                UpdateCollectInCanvas(*entity);
        })
        .AddTo(_disposable);
}

// Ends the subscriptions made in Initialize. Those on drop zones and building views are bound to
// the lifetimes of those objects instead.
void ProductionCurrencyAddedReactiveSystem::Dispose() {
    _disposable.Dispose();
}

// Redraws everything that depends on the pile: count, fill, and either the capacity marker or the
// converter canvas. It runs on each progress event, so steps that would restart an animation are
// guarded by a comparison with what is shown. Unbuilt buildings and those without a collect
// trigger are left alone.
void ProductionCurrencyAddedReactiveSystem::UpdateCollectInCanvas(GameEntity &entity) {
    OcProductionCurrency *producer = ProducerOf(entity);
    const int32_t level = LevelOf(entity);
    OcCollectionZone *zone = producer != nullptr ? producer->CollectionZone() : nullptr;
    TriggerZone *trigger = zone != nullptr ? zone->CollectTriggerZone() : nullptr;
    if (trigger == nullptr || level <= 0)
        return;
    auto *canvas = dynamic_cast<CanvasCollect *>(trigger->CanvasTriggerZone());
    if (canvas == nullptr) {
        // The insert succeeds once per object name, so the error is logged once and not on every
        // progress event. Buildings that share a name share that one report.
        if (_reportedCanvases.insert(producer->ObjectName()).second)
            engine::Log::Error(kOwner, "the collect zone's canvas of " + producer->ObjectName() +
                                           " is not a CanvasCollect; its production is not shown");
        return;
    }
    const int32_t count = PileCount(zone);
    // The count and its punch change only with the pile: a punch restarted
    // on every frame of a cycle would never show.
    engine::Text *text = canvas->View.textTriggerZone.Get();
    if (text != nullptr && text->text != std::to_string(count))
        PunchCount(*trigger, *canvas, count);
    const int32_t limit = producer->MaxResourceAmount(level);
    // Three pieces under a limit of 12 fill 0.25. A limit of 0, as without a zone, shows an empty
    // bar instead of dividing by zero.
    canvas->SetProgress(limit > 0 ? static_cast<float>(count) / static_cast<float>(limit) : 0.0f);
    // A building without a converter shows its cycle on the capacity marker. The marker is hidden
    // while the pile is full, when no cycle progress needs showing, and comes back on the first
    // redraw after pieces are collected.
    if (ConverterOf(entity) == nullptr) {
        UiBuildingCapacityView *marker = producer->UIBuildingCapacityView();
        if (marker == nullptr)
            return;
        const bool isFull = _productionCurrencyExecuteSystem.IsFull(entity);
        marker->GameObject().SetActive(!isFull);
        if (isFull)
            return;
        SetIcon(marker->iconCurrency.Get(), IconOf(producer->ProduceValue(level)));
        SetFill(marker->imageProgress.Get(), CycleShare(entity, *producer, level));
        return;
    }
    UpdateConverterCanvas(entity, count);
}

// The caller has already checked that the count text exists, so it is used directly here. The
// number is set even when there is no icon to punch.
void ProductionCurrencyAddedReactiveSystem::PunchCount(TriggerZone &trigger, CanvasCollect &canvas, int32_t count) {
    canvas.View.textTriggerZone->SetText(std::to_string(count));
    // The running punch is stopped before its handle is dropped; otherwise two punches would drive
    // the same scale.
    if (trigger.PunchScaleTween)
        trigger.PunchScaleTween->Kill();
    trigger.PunchScaleTween.reset();
    engine::Image *icon = canvas.View.imageIcon.Get();
    if (icon == nullptr)
        return;
    engine::Transform &transform = icon->GetTransform();
    // A killed punch can leave the icon between sizes. Resetting to 1 gives the next punch the
    // right base, so quick pile changes do not make the icon drift larger or smaller.
    transform.SetLocalScale(glm::vec3(1.0f));
    engine::Tween punch = engine::PunchScale(engine::TweenRunner::Main(), transform, glm::vec3(kPunch), kPunchDuration,
                                             kPunchVibrato, kPunchElasticity);
    trigger.PunchScaleTween = engine::TieTo(punch, icon->GameObject());
}

// Shows one of three states: full, producing or waiting for inputs. The entity must have both a
// producer and a converter, which UpdateCollectInCanvas has established before calling; both are
// dereferenced unchecked.
void ProductionCurrencyAddedReactiveSystem::UpdateConverterCanvas(GameEntity &entity, int32_t count) {
    OcProductionCurrency &producer = *ProducerOf(entity);
    OcResourceConverter &converter = *ConverterOf(entity);
    UiCurrencyConverterView *view = converter.UiCurrencyConverterView();
    if (view == nullptr)
        return;
    const int32_t level = LevelOf(entity);
    CurrencyConverterOnView *on = view->converterOnView.Get();
    CurrencyConverterOffView *off = view->converterOffView.Get();
    // A full pile takes precedence over the inputs: both other views are hidden and the counters
    // are not refreshed until a redraw finds room again.
    if (_productionCurrencyExecuteSystem.IsFull(entity)) {
        if (engine::SceneObject *full = view->rootIsFull.Get())
            full->SetActive(true);
        SetActive(on, false);
        SetActive(off, false);
        return;
    }
    if (engine::SceneObject *full = view->rootIsFull.Get())
        full->SetActive(false);
    const bool can = _productionCurrencyExecuteSystem.CanProduce(entity, true);
    SetActive(on, can);
    SetActive(off, !can);
    if (const ProductionCurrencyConvertLevelData *row = converter.GetDataByBuildingLevel(level)) {
        for (const ProductionCurrencyConvertData &input : row->requiredCurrency) {
            if (input.requiredCurrency == nullptr)
                continue;
            // The lookup makes a missing counter, so an input appears here even if nothing has
            // been delivered for it. The numbers are rewritten just when they differ, because the
            // update would otherwise restart the counter's punch on each progress event.
            UiCurrencyView *counter = converter.GetCurrencyVew(input.requiredCurrency->Id());
            if (counter != nullptr && !Shows(*counter, counter->AccumulatedProgressAmount, input.capacity))
                view->UpdatePricesInCanvas(*counter, counter->AccumulatedProgressAmount, input.capacity);
        }
    }
    const engine::Sprite *produced = IconOf(producer.ProduceValue(level));
    // Cycle progress belongs to the producing view alone; the waiting view gets the product's
    // icon. The count written here is that of the finished pile, passed in by the caller.
    if (can && on != nullptr) {
        SetIcon(on->imageCurrencyOutIcon.Get(), produced);
        SetFill(on->imageCurrencyOutProgress.Get(), CycleShare(entity, producer, level));
        if (engine::Text *text = on->textCurrencyInCount.Get())
            text->SetText(std::to_string(count));
    } else if (!can && off != nullptr) {
        SetIcon(off->imageCurrencyOutIcon.Get(), produced);
    }
}

// ---- converters: set-up ----

bool ProductionCurrencyAddedReactiveSystem::Filter(GameEntity &entity) {
    // Records can change between the moment an entity is collected and Execute, so the parts that
    // set-up relies on are tested again, and entities being destroyed are dropped.
    return entity.hasProductionCurrency() && entity.hasBuildingCollectionZone() && entity.hasBuildingView() &&
           !entity.isDestroyed();
}

void ProductionCurrencyAddedReactiveSystem::Execute(std::vector<GameEntity *> &entities) {
    for (GameEntity *entity : entities) {
        if (!entity->hasResourceConverter()) {
            // A pile restored full gets no production event: show it once now.
            UpdateCollectInCanvas(*entity);
            continue;
        }
        // CheckShow prepares zones and counters for the current level before ShowCollectInfo draws
        // them, so the first drawing does not show inputs of another level.
        SubscribeTrigger(*entity);
        CheckShow(*entity);
        SubscribeLevel(*entity);
        ShowCollectInfo(*entity);
    }
}

// Feeding starts when the drop zone is activated and stops when it is deactivated. Both handlers
// last as long as the zone and do nothing once the entity is dead.
void ProductionCurrencyAddedReactiveSystem::SubscribeTrigger(GameEntity &entity) {
    TriggerZone *drop = ConverterOf(entity)->DropTriggerZone();
    if (drop == nullptr)
        return;
    drop->OnActivate()
        .Subscribe(WhileAlive(entity, [this](GameEntity &e) { TriggerDropActivate(e); }))
        .AddTo(drop->Lifetime());
    drop->OnDeactivate()
        .Subscribe(WhileAlive(entity, [this](GameEntity &e) { TriggerDropDeactivate(e); }))
        .AddTo(drop->Lifetime());
}

// A level change rebuilds the inputs through CheckShow, while a level up redraws the collect
// canvas and its product icon through ShowCollectInfo.
void ProductionCurrencyAddedReactiveSystem::SubscribeLevel(GameEntity &entity) {
    BuildingView *view = ViewOf(entity);
    view->OnLevelChange()
        .Subscribe(WhileAlive(entity, [this](GameEntity &e) { CheckShow(e); }))
        .AddTo(view->Lifetime());
    view->OnLevelUp()
        .Subscribe(WhileAlive(entity, [this](GameEntity &e) { ShowCollectInfo(e); }))
        .AddTo(view->Lifetime());
}

// Matches the converter to the building's level: zones and view are active from level 1 on, and
// the lists of inputs are rebuilt from the level's row. It runs at set-up and on each level
// change, and empties the counters each time, so delivered amounts do not carry over.
void ProductionCurrencyAddedReactiveSystem::CheckShow(GameEntity &entity) {
    OcResourceConverter *converter = ConverterOf(entity);
    if (converter == nullptr)
        return;
    const int32_t level = LevelOf(entity);
    const bool isBuilt = level > 0;
    SetActive(converter->DropTriggerZone(), isBuilt);
    SetActive(converter->StockZoneDrop(), isBuilt);
    UiCurrencyConverterView *view = converter->UiCurrencyConverterView();
    SetActive(view, isBuilt);
    if (!isBuilt || view == nullptr)
        return;
    const ProductionCurrencyConvertLevelData *row = converter->GetDataByBuildingLevel(level);
    DropHeldInputs(*view, row);
    CurrencyConverterOnView *on = view->converterOnView.Get();
    CurrencyConverterOffView *off = view->converterOffView.Get();
    CollectionCurrencyView *collections[] = {on != nullptr ? on->collectionCurrencyView.Get() : nullptr,
                                             off != nullptr ? off->collectionCurrencyView.Get() : nullptr};
    // The lists are cleared before the row is checked, so a level without a row leaves them empty,
    // and repeated calls do not pile up duplicate items.
    for (CollectionCurrencyView *collection : collections) {
        if (collection != nullptr)
            collection->Clear();
    }
    if (row == nullptr)
        return;
    for (const ProductionCurrencyConvertData &input : row->requiredCurrency) {
        if (input.requiredCurrency == nullptr || input.requiredCurrency->Currency() == nullptr)
            continue;
        // Called for its side effect: the counter is made now, so it is there before the first
        // delivery.
        converter->GetCurrencyVew(input.requiredCurrency->Id());
        for (CollectionCurrencyView *shown : collections) {
            UiCurrencyView *item = shown != nullptr ? shown->AddItem() : nullptr;
            if (item != nullptr)
                SetIcon(item->icon.Get(), IconOf(input.requiredCurrency));
        }
    }
}

// Stops running deliveries and empties the counters. Those whose currency is still an input of the
// new row are kept at zero; the others are removed from the canvas and the map. Without a row none
// is an input, so all are removed. For example, going from inputs A and B to B and C keeps B at 0
// and drops A; CheckShow then adds C.
void ProductionCurrencyAddedReactiveSystem::DropHeldInputs(UiCurrencyConverterView &view,
                                                           const ProductionCurrencyConvertLevelData *row) {
    CollectionCurrencyView *counters = view.collectionCurrencyView.Get();
    for (auto it = view.Currencies.begin(); it != view.Currencies.end();) {
        UiCurrencyView *counter = it->second.Get();
        const bool isInput =
            row != nullptr && std::any_of(row->requiredCurrency.begin(), row->requiredCurrency.end(),
                                          [&id = it->first](const ProductionCurrencyConvertData &input) {
                                              return input.requiredCurrency != nullptr &&
                                                     input.requiredCurrency->Id() == id;
                                          });
        if (counter != nullptr) {
            // The run is stopped before the counter is emptied or removed, so it cannot go on
            // launching pieces for the old level.
            counter->SpendCurrencyTween.Kill();
            counter->SpendCurrencyTween = {};
        }
        if (counter != nullptr && isInput) {
            // Kept, emptied: pieces still in the air land on it and count;
            // its launch and landing counts stay paired.
            counter->AccumulatedProgressAmount = 0;
            counter->SetMaxProgress(0);
            counter->SetProgress(0.0f);
            ++it;
            continue;
        }
        if (counter != nullptr && counters != nullptr)
            counters->RemoveItem(counter);
        // Erase returns the next entry, which is why the loop header does not advance the
        // iterator. An entry whose counter is already gone is erased here too.
        it = view.Currencies.erase(it);
    }
}

// Redraws the pile and then sets the product icon, which can differ by level. The icon is not
// touched by the regular redraw, so this has to run when the level goes up.
void ProductionCurrencyAddedReactiveSystem::ShowCollectInfo(GameEntity &entity) {
    const int32_t level = LevelOf(entity);
    OcProductionCurrency *producer = ProducerOf(entity);
    if (level <= 0 || producer == nullptr)
        return;
    UpdateCollectInCanvas(entity);
    OcCollectionZone *zone = producer->CollectionZone();
    TriggerZone *trigger = zone != nullptr ? zone->CollectTriggerZone() : nullptr;
    auto *canvas = trigger != nullptr ? dynamic_cast<CanvasCollect *>(trigger->CanvasTriggerZone()) : nullptr;
    if (canvas != nullptr)
        SetIcon(canvas->View.imageIcon.Get(), IconOf(producer->ProduceValue(level)));
}

// ---- converters: consumption ----

void ProductionCurrencyAddedReactiveSystem::SpendResourceConverterAmount(GameEntity &entity) {
    // Takes one cycle's inputs out of the counters: a counter at 5 with an input amount of 2 goes
    // to 3. Plain producers have no converter and leave at once.
    OcResourceConverter *converter = ConverterOf(entity);
    const ProductionCurrencyConvertLevelData *row =
        converter != nullptr ? converter->GetDataByBuildingLevel(LevelOf(entity)) : nullptr;
    if (row == nullptr)
        return;
    for (const ProductionCurrencyConvertData &input : row->requiredCurrency) {
        if (input.requiredCurrency == nullptr)
            continue;
        // The negated amount goes through the same method that deliveries use, so both change the
        // one total.
        if (UiCurrencyView *counter = converter->GetCurrencyVew(input.requiredCurrency->Id()))
            counter->IncrementProgress(-input.requiredCurrency->Amount());
    }
}

// ---- converters: feeding ----

void ProductionCurrencyAddedReactiveSystem::TriggerDropActivate(GameEntity &entity) {
    // Nothing is started when every input is full. A missing converter or row also counts as
    // complete, so past this point the converter can be used without a check.
    if (CheckCompleteAccumulated(entity))
        return;
    OcResourceConverter *converter = ConverterOf(entity);
    const int32_t level = LevelOf(entity);
    const ProductionCurrencyConvertLevelData *row = converter->GetDataByBuildingLevel(level);
    CharacterView *leader = _charactersController.PlayerMain();
    if (row == nullptr || leader == nullptr)
        return;
    for (const ProductionCurrencyConvertData &input : row->requiredCurrency) {
        const CurrencyData *currency = input.requiredCurrency != nullptr ? input.requiredCurrency->Currency() : nullptr;
        if (currency == nullptr)
            continue;
        // Currencies carried on the player's back are unloaded piece by piece; the others are paid
        // from the balance. DropFromStack goes through all inputs of the row itself, so with two
        // stacked inputs it is called twice, and the second call skips counters that are already
        // receiving.
        if (currency->ShouldPlayerStack()) {
            DropFromStack(*converter, *leader);
        } else if (UiCurrencyView *counter = converter->GetCurrencyVew(currency->Id())) {
            StartSpendGradualResources(entity, *currency, input.capacity, *counter);
        }
    }
}

bool ProductionCurrencyAddedReactiveSystem::CheckCompleteAccumulated(GameEntity &entity) {
    OcResourceConverter *converter = ConverterOf(entity);
    const ProductionCurrencyConvertLevelData *row =
        converter != nullptr ? converter->GetDataByBuildingLevel(LevelOf(entity)) : nullptr;
    if (row == nullptr)
        return true;
    // Inputs without a currency or a counter cannot be fed, so they count as complete and do not
    // hold up the answer. A row with no inputs is complete as well.
    return std::all_of(row->requiredCurrency.begin(), row->requiredCurrency.end(),
                       [converter](const ProductionCurrencyConvertData &input) {
                           if (input.requiredCurrency == nullptr)
                               return true;
                           const UiCurrencyView *counter = converter->GetCurrencyVew(input.requiredCurrency->Id());
                           return counter == nullptr || counter->IsFull();
                       });
}

// Unloads what fits from the carrier's stack, one run per input currency. Pieces are chosen here,
// but a counter grows when each piece lands, so a counter that is still receiving is skipped: its
// total does not yet include the pieces on their way.
void ProductionCurrencyAddedReactiveSystem::DropFromStack(OcResourceConverter &converter, CharacterView &carrier) {
    GameEntity *entity = converter.Entity();
    if (carrier.IsEmptyStack() || entity == nullptr)
        return;
    const int32_t level = LevelOf(*entity);
    OcCollectionZone *zone =
        entity->hasBuildingCollectionZone() ? entity->buildingCollectionZone().Data.Get() : nullptr;
    const ProductionCurrencyConvertLevelData *row = level > 0 ? converter.GetDataByBuildingLevel(level) : nullptr;
    UiCurrencyConverterView *view = converter.UiCurrencyConverterView();
    TriggerZone *drop = converter.DropTriggerZone();
    if (zone == nullptr || row == nullptr || view == nullptr || drop == nullptr)
        return;
    // This limit is the one for finished goods on the collection pile. It gates unloading as a
    // whole, while each input's own capacity is applied further down.
    const int32_t limit = zone->MaxResourceAmount(level);
    const int32_t onPile = PileCount(zone);
    bool hasStarted = false;
    for (const ProductionCurrencyConvertData &input : row->requiredCurrency) {
        if (input.requiredCurrency == nullptr)
            continue;
        const std::vector<LootAnimation *> &carried =
            carrier.GetLootAnimationsFromStackByCurrencyId(input.requiredCurrency->Id());
        if (carried.empty())
            continue;
        // At or over the pile's limit nothing is unloaded: a negative count skips too.
        if (CharactersHelper::GetDropCount(static_cast<int>(carried.size()), limit, onPile) <= 0)
            continue;
        const std::string currencyId = carried.back()->GetCurrencyAmount()->Id();
        UiCurrencyView *counter = converter.GetCurrencyVew(currencyId);
        if (counter == nullptr || counter->IsFull() || IsReceiving(*counter))
            continue;
        const int32_t capacity = converter.GetCapacityByLevelAndCurrency(level, currencyId);
        // With a capacity of 10 and 4 delivered, the room is 6. Pieces of 2, 2 and 3 from the back
        // of the stack give sums of 2 and 4; the third would make 7, so two pieces go.
        const int32_t room = capacity - counter->AccumulatedProgressAmount;
        _dropLootAnimation.clear();
        int32_t sum = 0;
        for (auto it = carried.rbegin(); it != carried.rend(); ++it) {
            const int32_t units = (*it)->GetCurrencyAmount() != nullptr ? (*it)->GetCurrencyAmount()->Amount() : 0;
            // Pieces are not split, and the search ends at the first one that does not fit, even
            // if a smaller one lies further down.
            if (sum + units > room)
                break;
            sum += units;
            _dropLootAnimation.emplace_back(*it);
        }
        if (_dropLootAnimation.empty())
            continue;
        const engine::ObjectRef<CharacterView> carrierRef(carrier);
        const engine::ObjectRef<UiCurrencyConverterView> viewRef(view);
        auto alive = _alive;
        // Runs once for each landed piece and holds references instead of pointers, since carrier
        // and view may be gone by then. The amount is still credited without a carrier. The prices
        // are redrawn after the credit so that they show the new total.
        auto onLanding = [alive, carrierRef, viewRef, capacity](UiCurrencyView &target, LootAnimation &item) {
            if (!*alive)
                return;
            item.SetBlockDestroy(false);
            item.SetShouldStack(false);
            item.SetBlockShowResourceIndicator(true);
            if (CharacterView *owner = carrierRef.Get())
                owner->RemoveLootFromStack(item);
            if (item.GetCurrencyAmount() != nullptr)
                target.IncrementProgress(item.GetCurrencyAmount()->Amount());
            if (UiCurrencyConverterView *canvas = viewRef.Get())
                canvas->UpdatePricesInCanvas(target, target.AccumulatedProgressAmount, capacity);
        };
        // The stack is laid out again once, after the whole run. Clearing the handle leaves the
        // counter ready for the next delivery.
        auto onComplete = [alive, carrierRef](UiCurrencyView &target) {
            if (!*alive)
                return;
            if (CharacterView *owner = carrierRef.Get())
                owner->ReApplyStack();
            target.SpendCurrencyTween = {};
        };
        counter->SpendCurrencyTween = _currencyController.DropCurrencyByLootListInCurrencyView(
            *counter, _dropLootAnimation, &drop->GetTransform(), true, onLanding, onComplete);
        _dropLootAnimation.clear();
        hasStarted = true;
    }
    // The indicator stays if no piece was sent, as the stack is then unchanged.
    if (hasStarted)
        carrier.HideMaxStackIndicator();
}

// Pays an input from the player's balance in pieces. The amount is the smaller of what the counter
// lacks and what the player has: 30 missing with a balance of 12 starts a run of 12.
void ProductionCurrencyAddedReactiveSystem::StartSpendGradualResources(GameEntity &entity, const CurrencyData &currency,
                                                                       int32_t capacity, UiCurrencyView &counter) {
    // The maximum is set before Remaining is read, because DropHeldInputs resets it to 0 and the
    // capacity can change with the level.
    counter.SetMaxProgress(capacity);
    int32_t amount = counter.Remaining();
    // Pieces in the air are not yet counted. Starting again before they land would order their
    // amounts twice and overfill the counter, for instance when the player leaves the zone and
    // steps straight back in.
    if (amount <= 0 || !counter.IsCompleted())
        return;
    const int32_t balance = _currencyController.GetAmount(currency);
    CharacterView *leader = _charactersController.PlayerMain();
    TriggerZone *drop = ConverterOf(entity)->DropTriggerZone();
    if (balance <= 0 || leader == nullptr || drop == nullptr)
        return;
    amount = std::min(amount, balance);
    UiCurrencyConverterView *view = ConverterOf(entity)->UiCurrencyConverterView();
    const engine::ObjectRef<UiCurrencyConverterView> viewRef(view);
    auto alive = _alive;
    // The balance is charged as each piece lands, by the same amount the counter gains, so a run
    // stopped early costs just what was delivered. The _alive test must come before the controller
    // is used, since that is reached through this object.
    auto onPiece = [this, alive, viewRef, capacity](UiCurrencyView &target, LootAnimation &piece) {
        const CurrencyAmountPtr &carried = piece.GetCurrencyAmount();
        if (!*alive || carried == nullptr)
            return;
        target.IncrementProgress(carried->Amount());
        _currencyController.SpendCurrency(carried, true);
        if (UiCurrencyConverterView *canvas = viewRef.Get())
            canvas->UpdatePricesInCanvas(target, target.AccumulatedProgressAmount, capacity);
    };
    // The pieces are tied to the player's main transform when there is one, and to the leader's
    // unit transform otherwise.
    counter.SpendCurrencyTween = _currencyController.SpendGradualResources(
        counter, std::make_shared<CurrencyAmount>(&currency, amount), drop->GetTransform().Position(),
        _charactersController.PlayerMainTransform() != nullptr ? _charactersController.PlayerMainTransform()
                                                               : leader->UnitTransform(),
        onPiece, {});
}

// Leaving the zone stops the deliveries of every counter, both stacked and paid ones. Amounts
// already delivered stay in the counters, so the next visit continues from them.
void ProductionCurrencyAddedReactiveSystem::TriggerDropDeactivate(GameEntity &entity) {
    OcResourceConverter *converter = ConverterOf(entity);
    UiCurrencyConverterView *view = converter != nullptr ? converter->UiCurrencyConverterView() : nullptr;
    if (view == nullptr)
        return;
    for (auto &[id, counter] : view->Currencies) {
        if (!counter)
            continue;
        counter->SpendCurrencyTween.Kill();
        counter->SpendCurrencyTween = {};
    }
}

} // namespace game
