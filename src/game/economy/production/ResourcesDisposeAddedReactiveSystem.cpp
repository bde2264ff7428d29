/*
 * Runs the building where the leader gives up resources for another currency. One zone opens a
 * panel listing what can be exchanged; the drop zone starts a staggered give-up of each held
 * resource. `OnPieceLanded` charges the balance for each landed piece and adds its price to a map
 * of pending amounts, which a repeating timer sends to the resource panel in batches. On pause,
 * quit or disposal the pending map is credited at once, so exchange already earned is not left
 * waiting for the timer.
 */
#include "game/economy/production/ResourcesDisposeAddedReactiveSystem.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/CollectionCurrencyView.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/buildings/zones/ZonePayment.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/config/tables/ConvertersData.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/core/services/IApplicationState.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/common/UiWorldCanvasViews.h"
#include "game/ui_framework/ExtensionsUi.h"

#include "engine/kernel/Log.h"
#include "engine/reactive/TimeStreams.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <memory>

namespace game {
namespace {

constexpr const char *kOwner = "ResourcesDisposeAddedReactiveSystem";
constexpr float kPunch = 0.1f;
constexpr float kPunchDuration = 0.1f;
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1.0f;

OcResourcesDispose *DisposeOf(GameEntity &entity) {
    return entity.hasResourcesDispose() ? entity.resourcesDispose().Data.Get() : nullptr;
}

BuildingView *ViewOf(GameEntity &entity) {
    return entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
}

UiResourcesDisposeView *PanelOf(GameEntity &entity) {
    OcResourcesDispose *dispose = DisposeOf(entity);
    return dispose != nullptr ? dispose->UiResourcesDisposeView() : nullptr;
}

// A give-up of the counter's resource is running, or pieces of it still fly.
bool IsBusy(const UiCurrencyView &counter) {
    // The two tests cover different phases: the tween has a runner while pieces are being sent
    // out, and the counter is incomplete until the pieces have landed. Both a new give-up and the
    // removal of the counter have to wait for both.
    return counter.SpendCurrencyTween.Runner() != nullptr || !counter.IsCompleted();
}

// An already active zone is left untouched, so a level change from 1 to 2 does not activate it a
// second time.
void SetZoneShown(TriggerZone *zone, bool shown) {
    if (zone == nullptr)
        return;
    if (!shown)
        zone->GameObject().SetActive(false);
    else if (!zone->GameObject().ActiveSelf())
        zone->GameObject().SetActive(true);
}

} // namespace

ResourcesDisposeAddedReactiveSystem::ResourcesDisposeAddedReactiveSystem(GameContext &context, GameConfig &gameConfig,
                                                                         ICurrencyController &currencyController,
                                                                         ICharactersController &charactersController,
                                                                         engine::Scheduler &scheduler,
                                                                         IApplicationState *applicationState)
    : ReactiveSystem(context.CreateCollector({GameMatcher::ResourcesDispose().Added()})), _gameConfig(gameConfig),
      _currencyController(currencyController), _charactersController(charactersController), _scheduler(scheduler) {
    // Without an application state there are no pause or quit hooks, and pending exchange is then
    // credited by the timer or by `Dispose`.
    if (applicationState == nullptr)
        return;
    // Subscribed at once, ahead of the save service's own pause and quit
    // writes, so that what is credited here goes into them.
    applicationState->OnApplicationPause()
        .Subscribe([this](bool isPaused) {
            // The stream also reports the return from pause, which needs no action.
            if (isPaused)
                CreditPendingNow();
        })
        .AddTo(_disposable);
    applicationState->OnApplicationQuit().Subscribe([this] { CreditPendingNow(); }).AddTo(_disposable);
}

ResourcesDisposeAddedReactiveSystem::~ResourcesDisposeAddedReactiveSystem() {
    Dispose();
}

// May be called more than once, since the destructor calls it as well. The flag is set before the
// pending map is credited, so a piece that lands later goes straight to the balance in
// `OnPieceLanded` instead of into a map that no timer would empty.
void ResourcesDisposeAddedReactiveSystem::Dispose() {
    if (_isDisposed)
        return;
    _isDisposed = true;
    _disposable.Dispose();
    CreditPendingNow();
}

// Reports exchange from landed pieces that has not been sent yet. Pieces still in the air are not
// included, and the value drops to 0 once a batch is sent.
int32_t ResourcesDisposeAddedReactiveSystem::PendingExchange(const std::string &currencyId) const {
    auto found = _spendToResourcePanelCurrencyAmounts.find(currencyId);
    return found != _spendToResourcePanelCurrencyAmounts.end() ? found->second->Amount() : 0;
}

// ---- set-up ----

bool ResourcesDisposeAddedReactiveSystem::Filter(GameEntity &entity) {
    return entity.hasResourcesDispose() && entity.hasBuildingView() && !entity.isDestroyed();
}

void ResourcesDisposeAddedReactiveSystem::Execute(std::vector<GameEntity *> &entities) {
    for (GameEntity *entity : entities) {
        SubscribeLevel(*entity);
        SubscribeTrigger(*entity);
        // Sets the zones for the level the building already has; the subscription made above takes
        // care of later changes.
        CheckShow(*entity);
    }
}

void ResourcesDisposeAddedReactiveSystem::SubscribeLevel(GameEntity &entity) {
    BuildingView *view = ViewOf(entity);
    if (view == nullptr)
        return;
    view->OnLevelChange()
        .Subscribe(ZonePayment::WhileAlive(entity, [](GameEntity &e) { CheckShow(e); }))
        .AddTo(view->Lifetime());
}

void ResourcesDisposeAddedReactiveSystem::SubscribeTrigger(GameEntity &entity) {
    OcResourcesDispose *dispose = DisposeOf(entity);
    TriggerZone *panelZone = dispose != nullptr ? dispose->ActivateUiTriggerZone() : nullptr;
    TriggerZone *dropZone = dispose != nullptr ? dispose->DropTriggerZone() : nullptr;
    // All four live as long as the panel zone (the drop zone's own without one).
    TriggerZone *owner = panelZone != nullptr ? panelZone : dropZone;
    if (owner == nullptr)
        return;
    // The lambda refers to the entity only while this function runs; `WhileAlive` wraps each
    // action so that it is skipped once the entity is gone.
    auto with = [&entity](auto action) { return ZonePayment::WhileAlive(entity, action); };
    if (panelZone != nullptr) {
        panelZone->OnActivate()
            .Subscribe(with([this](GameEntity &e) { TriggerActivateUi(e); }))
            .AddTo(owner->Lifetime());
        panelZone->OnDeactivate().Subscribe(with([this](GameEntity &e) { Close(e); })).AddTo(owner->Lifetime());
    }
    if (dropZone != nullptr) {
        dropZone->OnActivate().Subscribe(with([this](GameEntity &e) { TriggerActivate(e); })).AddTo(owner->Lifetime());
        dropZone->OnDeactivate()
            .Subscribe(with([this](GameEntity &e) { TriggerDeactivate(e); }))
            .AddTo(owner->Lifetime());
    }
}

void ResourcesDisposeAddedReactiveSystem::CheckShow(GameEntity &entity) {
    OcResourcesDispose *dispose = DisposeOf(entity);
    BuildingView *view = ViewOf(entity);
    if (dispose == nullptr || view == nullptr)
        return;
    const bool isBuilt = view->Level() >= 1;
    SetZoneShown(dispose->ActivateUiTriggerZone(), isBuilt);
    SetZoneShown(dispose->DropTriggerZone(), isBuilt);
}

const ResourcesDisposeAddedReactiveSystem::Rows &ResourcesDisposeAddedReactiveSystem::RowsOf(GameEntity &entity) {
    // The function returns a reference, so the empty result must outlive the call.
    static const Rows kNone;
    BuildingView *view = ViewOf(entity);
    ConvertersData *table = _gameConfig.GetConvertersTableData();
    if (view == nullptr || table == nullptr)
        return kNone;
    return table->GetAvailableDataByLevel(view->Level());
}

// ---- the panel ----

void ResourcesDisposeAddedReactiveSystem::TriggerActivateUi(GameEntity &entity) {
    Open(entity, RowsOf(entity));
}

void ResourcesDisposeAddedReactiveSystem::Open(GameEntity &entity, const Rows &rows) {
    UiResourcesDisposeView *panel = PanelOf(entity);
    // A panel still fading out counts as closed: it opens again at once.
    if (panel == nullptr || (panel->IsShow() && !_closingPanels.contains(panel)))
        return;
    // Removing the panel from the closing set makes it count as open again, so that a second
    // activation does not restart the show animation.
    _closingPanels.erase(panel);
    panel->ShowAnimation(nullptr, {});
    panel->Show(true);
    // The choice is made at opening: the list appears if at least one row's resource is held,
    // otherwise the empty view does.
    if (!rows.empty() && HasResourcesForExchange(rows))
        ShowIsInventory(entity, rows);
    else
        ShowIsEmpty(entity);
}

void ResourcesDisposeAddedReactiveSystem::Close(GameEntity &entity) {
    UiResourcesDisposeView *panel = PanelOf(entity);
    if (panel == nullptr || !panel->IsShow())
        return;
    // The panel is marked as closing before the animation starts and unmarked when it ends. In
    // between, `Open` can tell a fading panel from one that is really open.
    _closingPanels.insert(panel);
    panel->HideAnimation(nullptr, [this, panel] { _closingPanels.erase(panel); });
}

void ResourcesDisposeAddedReactiveSystem::ShowIsEmpty(GameEntity &entity) {
    UiResourcesDisposeView *panel = PanelOf(entity);
    if (panel == nullptr)
        return;
    if (engine::SceneObject *empty = panel->rootIsEmpty.Get())
        empty->SetActive(true);
    if (engine::SceneObject *inventory = panel->rootInventory.Get())
        inventory->SetActive(false);
}

void ResourcesDisposeAddedReactiveSystem::ShowIsInventory(GameEntity &entity, const Rows &rows) {
    UiResourcesDisposeView *panel = PanelOf(entity);
    if (panel == nullptr)
        return;
    if (engine::SceneObject *empty = panel->rootIsEmpty.Get())
        empty->SetActive(false);
    if (engine::SceneObject *inventory = panel->rootInventory.Get())
        inventory->SetActive(true);
    int32_t total = 0;
    for (const ConvertersScheme &row : rows) {
        const int32_t count = _currencyController.GetAmount(row.ResourceDisposeCur);
        // The total is what the whole stock would bring: 4 units at price 5 and 2 units at price
        // 10 give 40. `UpdateCurrencyExchangeCount` later subtracts from this figure as pieces
        // land.
        total += count * row.CurrencyExchangePrice;
        if (count > 0) {
            if (UiCurrencyView *counter = GetCurrencyVew(entity, row.ResourceDisposeCur))
                UpdateCurrencyViewCount(entity, *counter, count);
            continue;
        }
        // A resource that has run out loses its counter, so the list shows only what can still be
        // given up.
        auto found = panel->Currencies.find(row.ResourceDisposeCur);
        if (found == panel->Currencies.end())
            continue;
        UiCurrencyView *counter = found->second.Get();
        // Flying pieces still report to a busy counter: it stays until they land.
        if (counter != nullptr && IsBusy(*counter))
            continue;
        panel->Currencies.erase(found);
        if (CollectionCurrencyView *collection = panel->collectionCurrencyViewIsInventory.Get())
            collection->RemoveItem(counter);
    }
    // The total is stored on the panel as a number because later landings reduce it without
    // recomputing it from the rows.
    panel->CurrentExchangeCount = total;
    if (engine::Text *text = panel->textCurrencyExchangeCount.Get())
        text->SetText(ExtensionsUi::FormatNumber(total));
    // Counters may have been added or removed above, so the layouts are rebuilt after the loop.
    if (engine::GridLayout *grid = panel->inventoryResourcesGridLayout.Get())
        grid->Rebuild();
    if (engine::HorizontalLayout *row = panel->inventoryResourcesHorizontalLayout.Get())
        row->Rebuild();
}

bool ResourcesDisposeAddedReactiveSystem::HasResourcesForExchange(const Rows &rows) const {
    return std::any_of(rows.begin(), rows.end(), [this](const ConvertersScheme &row) {
        return _currencyController.HasCurrency(row.ResourceDisposeCur);
    });
}

UiCurrencyView *ResourcesDisposeAddedReactiveSystem::GetCurrencyVew(GameEntity &entity, const std::string &currencyId) {
    UiResourcesDisposeView *panel = PanelOf(entity);
    if (panel == nullptr)
        return nullptr;
    // A counter is reused as long as its object still exists. An entry whose object is gone falls
    // through and is replaced by a new counter under the same id.
    if (auto found = panel->Currencies.find(currencyId); found != panel->Currencies.end() && found->second)
        return found->second.Get();
    CollectionCurrencyView *collection = panel->collectionCurrencyViewIsInventory.Get();
    UiCurrencyView *counter = collection != nullptr ? collection->AddItem() : nullptr;
    if (counter == nullptr)
        return nullptr;
    const CurrencyData *currency = _currencyController.GetCurrencyDataById(currencyId);
    if (engine::Image *icon = counter->icon.Get(); icon != nullptr && currency != nullptr)
        icon->sprite = currency->Icon();
    // `OnPieceLanded` finds the resource through this id, so a counter without it could not be
    // charged.
    counter->SetCurrencyId(currencyId);
    panel->Currencies[currencyId] = counter;
    return counter;
}

void ResourcesDisposeAddedReactiveSystem::UpdateCurrencyViewCount(GameEntity &entity, UiCurrencyView &currencyView,
                                                                  int32_t count) {
    UiResourcesDisposeView *panel = PanelOf(entity);
    // A hidden panel is not refreshed; the counts are read from the balance again when it next
    // opens.
    if (panel != nullptr && panel->IsShow())
        currencyView.ShowAmount(count);
}

void ResourcesDisposeAddedReactiveSystem::UpdateCurrencyExchangeCount(GameEntity &entity, int32_t amount) {
    UiResourcesDisposeView *panel = PanelOf(entity);
    if (panel == nullptr || !panel->IsShow())
        return;
    panel->CurrentExchangeCount -= amount;
    if (engine::Text *text = panel->textCurrencyExchangeCount.Get())
        text->SetText(ExtensionsUi::FormatNumber(panel->CurrentExchangeCount));
    // Pieces can land faster than a punch ends. The running punch is killed and the scale set back
    // to 1 before the next one starts, otherwise an interrupted punch would leave its scale behind
    // and the icon would drift in size.
    panel->CurrencyExchangeCountPunchScaleTween.Kill();
    panel->CurrencyExchangeCountPunchScaleTween = {};
    engine::Image *image = panel->imageCurrencyExchange.Get();
    if (image == nullptr)
        return;
    engine::Transform &transform = image->GetTransform();
    transform.SetLocalScale(glm::vec3(1.0f));
    panel->CurrencyExchangeCountPunchScaleTween = engine::PunchScale(
        engine::TweenRunner::Main(), transform, glm::vec3(kPunch), kPunchDuration, kPunchVibrato, kPunchElasticity);
    // The tween is tied to the panel's object so that it does not go on animating an icon that has
    // been removed.
    engine::TieTo(panel->CurrencyExchangeCountPunchScaleTween, panel->GameObject());
}

// ---- giving up ----

void ResourcesDisposeAddedReactiveSystem::TriggerActivate(GameEntity &entity) {
    // The rows are those available at the building's current level. Each held resource gets its
    // own counter and its own delayed start, and a resource whose counter is busy is passed over
    // until a later stop.
    const Rows &rows = RowsOf(entity);
    BuildingView *view = ViewOf(entity);
    if (rows.empty() || view == nullptr)
        return;
    const double spacing = _gameConfig.SpawnMultipleLootDelay();
    // Counts only the starts actually scheduled, so skipped rows leave no gap. With a spacing of
    // 0.2 seconds and three usable rows, they start at 0, 0.2 and 0.4 seconds.
    int started = 0;
    for (const ConvertersScheme &row : rows) {
        const int32_t balance = _currencyController.GetAmount(row.ResourceDisposeCur);
        if (balance <= 0)
            continue;
        const CurrencyData *resource = _gameConfig.GetCurrencyData(row.ResourceDisposeCur);
        const CurrencyData *exchange = _gameConfig.GetCurrencyData(row.CurrencyExchange);
        if (resource == nullptr || exchange == nullptr) {
            engine::Log::ErrorF(kOwner, "TriggerActivate error currency not found: {0} -> {1}", row.ResourceDisposeCur,
                                row.CurrencyExchange);
            continue;
        }
        UiCurrencyView *counter = GetCurrencyVew(entity, row.ResourceDisposeCur);
        if (counter == nullptr || IsBusy(*counter))
            continue;
        engine::EntityRef<GameEntity> owner(&entity);
        engine::ObjectRef<UiCurrencyView> counterRef(counter);
        const int32_t price = row.CurrencyExchangePrice;
        // On unscaled time and tied to the building, not to the zone: the
        // start survives the zone's deactivation but never a removed building.
        engine::TimeStreams::Timer(_scheduler, spacing * started, engine::TimeKind::Unscaled)
            .Subscribe([this, owner, counterRef, resource, balance, exchange, price] {
                // The building or its counter may have disappeared during the delay, so both are
                // looked up again when the timer fires.
                GameEntity *alive = owner.Get();
                UiCurrencyView *counterAlive = counterRef.Get();
                if (alive != nullptr && counterAlive != nullptr)
                    StartSpendGradualResources(*alive, *counterAlive, *resource, balance, *exchange, price);
            })
            .AddTo(view->Lifetime());
        ++started;
    }
}

void ResourcesDisposeAddedReactiveSystem::StartSpendGradualResources(GameEntity &entity, UiCurrencyView &currencyView,
                                                                     const CurrencyData &resource, int32_t amount,
                                                                     const CurrencyData &exchangeCurrencyData,
                                                                     int32_t exchangePrice) {
    // A start scheduled twice (a second stop within the spacing) runs once,
    // and never gives up more than is held now.
    const int32_t units = std::min(amount, _currencyController.GetAmount(resource));
    BuildingView *view = ViewOf(entity);
    // The balance can have shrunk since the start was scheduled: 10 units planned with 6 held now
    // gives 6, and with none held nothing starts.
    if (IsBusy(currencyView) || units <= 0 || view == nullptr)
        return;
    currencyView.Reset();
    // The maximum is the number of units given up now, and `OnPieceLanded` advances the progress
    // towards it. With 6 units, pieces of 2 bring the progress to 2, 4 and 6.
    currencyView.SetMaxProgress(units);
    engine::EntityRef<GameEntity> owner(&entity);
    const CurrencyData *exchange = &exchangeCurrencyData;
    // The handle is kept on the counter because `IsBusy` reads it and `TriggerDeactivate` stops
    // the give-up through it. The last callback empties it when the give-up ends.
    currencyView.SpendCurrencyTween = _currencyController.SpendGradualResources(
        currencyView, std::make_shared<CurrencyAmount>(&resource, units), view->GetTransform().Position(),
        _charactersController.PlayerMainTransform(),
        [this, owner, exchange, exchangePrice](UiCurrencyView &counter, LootAnimation &piece) {
            const CurrencyAmountPtr &landed = piece.GetCurrencyAmount();
            // If the building is gone when a piece lands, the whole step is skipped: nothing is
            // charged and nothing is credited, so the two sides stay in balance.
            GameEntity *alive = owner.Get();
            if (alive != nullptr && landed != nullptr)
                OnPieceLanded(*alive, counter, landed->Amount(), *exchange, exchangePrice);
        },
        [](UiCurrencyView &counter) { counter.SpendCurrencyTween = {}; });
}

// Settles one landed piece. The resource is charged and the exchange is recorded in the same call,
// in proportion to the piece: 3 units at price 5 take 3 from the balance and add 15 to the pending
// exchange. The counter's progress moves first, because the count shown at the end is read from
// what remains on it.
void ResourcesDisposeAddedReactiveSystem::OnPieceLanded(GameEntity &entity, UiCurrencyView &currencyView, int32_t units,
                                                        const CurrencyData &exchangeCurrencyData,
                                                        int32_t exchangePrice) {
    const CurrencyData *resource = _currencyController.GetCurrencyDataById(currencyView.CurrencyId);
    if (resource == nullptr || units <= 0)
        return;
    currencyView.IncrementProgress(units);
    _currencyController.SpendCurrency(std::make_shared<CurrencyAmount>(resource, units), true);
    const int32_t exchange = exchangePrice * units;
    if (_isDisposed) {
        // A piece landing as the level ends: nothing would send its batch.
        _currencyController.AddCurrency(std::make_shared<CurrencyAmount>(&exchangeCurrencyData, exchange), false);
    } else {
        // The amounts of several pieces are gathered in one entry per exchange currency, so
        // different resources that pay the same currency share a batch.
        GetSpendToResourcePanelCurrencyAmounts(exchangeCurrencyData).AddAmount(exchange);
        // An empty handle means no timer is running. The first landing starts one and later
        // landings only add to the map.
        if (_spendToResourcePanelDisposable.IsEmpty())
            StartSpendToResourcePanel(entity);
    }
    UpdateCurrencyViewCount(entity, currencyView, currencyView.Remaining());
    UpdateCurrencyExchangeCount(entity, exchange);
}

void ResourcesDisposeAddedReactiveSystem::TriggerDeactivate(GameEntity &entity) {
    UiResourcesDisposeView *panel = PanelOf(entity);
    if (panel == nullptr)
        return;
    for (auto &[id, counterRef] : panel->Currencies) {
        UiCurrencyView *counter = counterRef.Get();
        // Counters without a running give-up are passed over, which includes those whose pieces
        // are merely finishing their flight.
        if (counter == nullptr || counter->SpendCurrencyTween.Runner() == nullptr)
            continue;
        counter->SpendCurrencyTween.Kill();
        // `IsBusy` looks at this handle, so it is emptied together with the kill. Starts still
        // waiting on their delay are not cancelled here.
        counter->SpendCurrencyTween = {};
    }
}

// ---- crediting ----

void ResourcesDisposeAddedReactiveSystem::StartSpendToResourcePanel(GameEntity &entity) {
    BuildingView *view = ViewOf(entity);
    // The timer belongs to the system and can outlive the building, so the starting point is held
    // as a reference that may become empty.
    engine::ObjectRef<engine::Transform> source(view != nullptr ? &view->GetTransform() : nullptr);
    // The timer runs on scaled time, unlike the staggered starts, so a stopped game clock holds
    // the batches back and the amounts stay in the map.
    _spendToResourcePanelDisposable =
        engine::TimeStreams::Interval(_scheduler, kSpendToResourcePanelPeriod, engine::TimeKind::Scaled)
            .Subscribe([this, source] {
                bool hasSent = false;
                for (auto &[id, amount] : _spendToResourcePanelCurrencyAmounts) {
                    if (amount->Amount() <= 0)
                        continue;
                    // With the building gone there is no place to fly from, so the amount goes
                    // directly to the balance.
                    if (engine::Transform *from = source.Get())
                        _currencyController.SpendGradualToResourcePanel(amount, from);
                    else
                        _currencyController.AddCurrency(
                            std::make_shared<CurrencyAmount>(amount->Currency(), amount->Amount()), false);
                    hasSent = true;
                    // The entry stays in the map at 0 and collects the next batch; a later tick
                    // skips it while it is empty.
                    amount->SetAmount(0);
                }
                // The timer stops on the first tick that finds nothing to send. If 15 is pending
                // at one tick and nothing lands afterwards, that tick sends 15 and the next one
                // ends the timer. Emptying the handle lets the next landing start a new one.
                if (!hasSent) {
                    _spendToResourcePanelDisposable.Dispose();
                    _spendToResourcePanelDisposable = {};
                }
            });
}

CurrencyAmount &
ResourcesDisposeAddedReactiveSystem::GetSpendToResourcePanelCurrencyAmounts(const CurrencyData &currency) {
    CurrencyAmountPtr &entry = _spendToResourcePanelCurrencyAmounts[currency.Id()];
    // The map creates a null entry for a new id, which is filled here with an amount of 0. The
    // returned reference is therefore valid, but only until the map is cleared in
    // `CreditPendingNow`.
    if (entry == nullptr)
        entry = std::make_shared<CurrencyAmount>(&currency, 0);
    return *entry;
}

// Credits the pending exchange straight to the balance without a flight. The timer is stopped and
// its handle emptied first, so that after a pause the next landing starts a fresh one.
void ResourcesDisposeAddedReactiveSystem::CreditPendingNow() {
    _spendToResourcePanelDisposable.Dispose();
    _spendToResourcePanelDisposable = {};
    for (auto &[id, amount] : _spendToResourcePanelCurrencyAmounts) {
        if (amount->Amount() > 0)
            _currencyController.AddCurrency(std::make_shared<CurrencyAmount>(amount->Currency(), amount->Amount()),
                                            false);
    }
    // Clearing the map keeps a second call, such as a quit after a pause, from crediting the same
    // amounts twice.
    _spendToResourcePanelCurrencyAmounts.clear();
}

} // namespace game
