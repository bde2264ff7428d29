/*
 * Keeps the stock counters of trade tents in step with the building level, the goods delivered and
 * the save. Set-up hooks each tent's level and zone events; from there a delivery starts either
 * from the player's balance or from a carrier's stack, and both end in the same landing step,
 * which raises the counter, saves the total and redraws the canvas. A counter's tween handle
 * doubles as its busy flag, so it has to be reset before another delivery can start. The entity
 * remembered for the collect zone lets a finished delivery start the next one while that zone is
 * still occupied.
 */
#include "game/economy/trade/TradeTentAddedReactiveSystem.h"

#include "game/battle/formations/StockFormation.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/CollectionCurrencyView.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/buildings/zones/ZonePayment.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/level/PoolController.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/core/signals/AppSignals.h"
#include "game/economy/trade/TradeTentLevelData.h"
#include "game/screens/common/UiBuildingMarketCapacityView.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/hud/IUiPlayerResourcesViewPresenter.h"
#include "game/screens/hud/UiPlayerResourcesView.h"

#include "engine/anim/Animator.h"
#include "engine/di/Injectors.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr const char *kOwner = "TradeTentAddedReactiveSystem";

OcTradeTent *TentOf(GameEntity &entity) {
    return entity.hasTradeTent() ? entity.tradeTent().Data.Get() : nullptr;
}

BuildingView *ViewOf(GameEntity &entity) {
    return entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
}

// An entity without a view reads as level 0, the same as an unbuilt tent, so one test for a level
// above 0 covers both cases.
int32_t LevelOf(GameEntity &entity) {
    BuildingView *view = ViewOf(entity);
    return view != nullptr ? view->Level() : 0;
}

std::string NameOf(GameEntity &entity) {
    BuildingView *view = ViewOf(entity);
    return view != nullptr && view->GameObject() != nullptr ? view->GameObject()->Name() : std::string("none");
}

UiBuildingMarketCapacityView *CanvasOf(GameEntity &entity) {
    OcTradeTent *tent = TentOf(entity);
    return tent != nullptr ? tent->UiBuildingMarketCapacityView() : nullptr;
}

void SetZoneActive(TriggerZone *zone, bool active) {
    if (zone != nullptr)
        zone->GameObject().SetActive(active);
}

// The handle is the busy flag: while it has a runner, both delivery paths leave the counter alone.
bool IsDelivering(const UiCurrencyView &counter) {
    return counter.SpendCurrencyTween.Runner() != nullptr;
}

// Killing stops the delivery, and assigning an empty handle makes IsDelivering report the counter
// as free again.
void ClearDelivery(UiCurrencyView &counter) {
    counter.SpendCurrencyTween.Kill();
    counter.SpendCurrencyTween = {};
}

} // namespace

TradeTentAddedReactiveSystem::TradeTentAddedReactiveSystem(
    engine::SignalBus &signalBus, GameContext &context, IBuildingsProvider &buildingsProvider,
    ICurrencyController &currencyController, ICharactersController &charactersController,
    IUiPlayerResourcesViewPresenter *uiPlayerResourcesViewPresenter, PoolController &poolController,
    engine::Scope &container)
    : ReactiveSystem(context.CreateCollector({GameMatcher::TradeTent().Added()})), _signalBus(signalBus),
      _buildingsProvider(buildingsProvider), _currencyController(currencyController),
      _charactersController(charactersController), _uiPlayerResourcesViewPresenter(uiPlayerResourcesViewPresenter),
      _poolController(poolController), _container(container) {}

// ---- hooks ----

void TradeTentAddedReactiveSystem::SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool) {
    _gameData = gameData;
}

void TradeTentAddedReactiveSystem::Initialize() {
    // Without the presenter there is no top bar to wait for, and HasSetValueNotZero then answers
    // true, so counters at zero are shown.
    if (_uiPlayerResourcesViewPresenter == nullptr)
        return;
    _uiPlayerResourcesViewPresenter->OnHasSetValueNotZero()
        .Subscribe([this](const std::string &currencyId) { UpdateResources(currencyId); })
        .AddTo(_disposable);
}

void TradeTentAddedReactiveSystem::Dispose() {
    // The top bar subscription captures this system, so it has to end here.
    _disposable.Dispose();
    _hideTween.Kill();
}

// ---- set-up ----

bool TradeTentAddedReactiveSystem::Filter(GameEntity &entity) {
    // Checked again when the batch runs, because an entity collected earlier may have been
    // destroyed or have lost a component since. The collector watches the tent component alone, so
    // the view is tested here.
    return entity.hasTradeTent() && entity.hasBuildingView() && !entity.isDestroyed();
}

void TradeTentAddedReactiveSystem::Execute(std::vector<GameEntity *> &entities) {
    for (GameEntity *entity : entities)
        SetUp(*entity);
}

void TradeTentAddedReactiveSystem::SetUp(GameEntity &entity) {
    OcTradeTent *tent = TentOf(entity);
    BuildingView *view = ViewOf(entity);
    if (tent == nullptr || view == nullptr)
        return;
    // The helper holds the entity by reference, which is enough because it is called only within
    // this method; what the subscriptions keep is the handler that WhileAlive returns.
    auto with = [&entity](auto action) { return ZonePayment::WhileAlive(entity, action); };
    view->OnLevelChange()
        .Subscribe(with([this](GameEntity &e) {
            // The order matters: CheckShow first gives the counters the capacities of the new
            // level, then LevelChange deals with the canvas and the upgrade icons.
            CheckShow(e);
            LevelChange(e);
        }))
        .AddTo(tent->Disposable);
    // Zone handlers are tied to the lifetime of their own zone, while the level handler above is
    // tied to the tent.
    if (TriggerZone *collect = tent->CollectTriggerZone()) {
        collect->OnActivate()
            .Subscribe(with([this](GameEntity &e) { TriggerActivateIncomingTriggerZone(e); }))
            .AddTo(collect->Lifetime());
        collect->OnDeactivate()
            .Subscribe(with([this](GameEntity &e) { TriggerDeactivateIncomingTriggerZone(e); }))
            .AddTo(collect->Lifetime());
    }
    if (TriggerZone *canvasZone = tent->PlayerActivateTriggerZone()) {
        canvasZone->OnActivate()
            .Subscribe(with([this](GameEntity &e) { TriggerActivateUi(e); }))
            .AddTo(canvasZone->Lifetime());
        canvasZone->OnDeactivate()
            .Subscribe(with([this](GameEntity &e) { TriggerDeactivateUi(e); }))
            .AddTo(canvasZone->Lifetime());
    }
    // Applies the present level at once, so a tent that is already built when it is added does not
    // wait for its next level change.
    CheckShow(entity);
    UiBuildingMarketCapacityView *canvas = tent->UiBuildingMarketCapacityView();
    if (canvas != nullptr && canvas->collectionNeedUpgradeCurrencyView)
        engine::Injectors::Shared().Inject<engine::Component>(_container, *canvas->collectionNeedUpgradeCurrencyView);
}

void TradeTentAddedReactiveSystem::CheckShow(GameEntity &entity) {
    Show(entity, LevelOf(entity) > 0);
}

// Also used to hide: at level 0 the collect zone and both seller zones are switched off. The
// canvas zone is not touched here, as its handlers check the level themselves.
void TradeTentAddedReactiveSystem::Show(GameEntity &entity, bool visible) {
    OcTradeTent *tent = TentOf(entity);
    if (tent == nullptr)
        return;
    SetZoneActive(tent->CollectTriggerZone(), visible);
    SetZoneActive(tent->TradeTriggerZonePlayerLeader(), visible);
    SetZoneActive(tent->TradeTriggerZonePlayer(), visible);
    if (visible)
        ShowResources(entity);
}

void TradeTentAddedReactiveSystem::ShowResources(GameEntity &entity) {
    // Returning here keeps an unbuilt tent out of GetDataLevelAvailable, which would log an error
    // for it.
    if (LevelOf(entity) <= 0)
        return;
    const OcTradeTent::ResourceList *resources = GetDataLevelAvailable(entity);
    if (resources == nullptr)
        return;
    for (size_t i = 0; i < resources->size(); ++i) {
        const TradeTentResourceLevelData &resource = *(*resources)[i];
        if (resource.Currency() == nullptr) {
            engine::Log::Error(
                "", "[TradeTentAddedReactiveSystem] ShowResources error dataLevel.ResourceLevelData Currency is null " +
                        NameOf(entity));
            continue;
        }
        UiCurrencyView *counter = GetCurrencyVew(entity, resource.CurrencyId());
        if (counter == nullptr)
            continue;
        if (engine::Text *maximum = counter->textMaximum.Get())
            maximum->SetText(std::to_string(resource.MaxCapacity()));
        counter->SetMaxProgress(resource.MaxCapacity());
        // The list starts with the highest level's goods, and its first entry passes false, so
        // that counter is visible even at zero. Later entries pass true and stay hidden at zero
        // until the top bar has shown a value for their currency.
        UpdatePricesInCanvas(entity, *counter, counter->AccumulatedProgressAmount, i > 0);
        // A new capacity can change fullness without any goods landing: 20 of 20 is full, but 20
        // of 30 is not.
        SetFullness(entity, *counter);
    }
}

void TradeTentAddedReactiveSystem::LevelChange(GameEntity &entity) {
    UiBuildingMarketCapacityView *canvas = CanvasOf(entity);
    // The zone handler does nothing at level 0, so a player already standing there when the tent
    // is built would not get the canvas from it. Reaching level 1 therefore switches the canvas on
    // directly.
    if (LevelOf(entity) == 1 && canvas != nullptr)
        canvas->GameObject().SetActive(true);
    // The icons show what the next level adds, so a level gained while the canvas zone is occupied
    // makes them out of date.
    if (_entityTriggerUiActive.Get() != nullptr)
        ShowNeedResources(entity);
}

// ---- the canvas zone ----

void TradeTentAddedReactiveSystem::TriggerActivateUi(GameEntity &entity) {
    UiBuildingMarketCapacityView *canvas = CanvasOf(entity);
    if (LevelOf(entity) <= 0 || canvas == nullptr)
        return;
    _entityTriggerUiActive = &entity;
    // A hide left over from a recent exit may still be pending. Unless it is killed before the
    // canvas is shown, it would switch the canvas off in front of the player.
    _hideTween.Kill();
    canvas->GameObject().SetActive(true);
    ShowNeedResources(entity);
}

void TradeTentAddedReactiveSystem::TriggerDeactivateUi(GameEntity &entity) {
    UiBuildingMarketCapacityView *canvas = CanvasOf(entity);
    if (LevelOf(entity) <= 0 || canvas == nullptr)
        return;
    _entityTriggerUiActive.Reset();
    engine::Animator *animator = canvas->animatorBodyRoot.Get();
    // The canvas has to stay active while its hide clip plays, so the clip's length becomes the
    // delay before it is switched off.
    const float duration = AnimationHelperStatic::GetAnimationDuration(animator, canvas->animationClipNameHide);
    if (animator != nullptr && AnimationHelperStatic::HasParameter(animator, canvas->animatorTriggerHide))
        animator->SetTrigger(canvas->animatorTriggerHide);
    _hideTween.Kill();
    // The callback runs later, so it holds a reference that it can test instead of a plain pointer
    // to the canvas object.
    engine::ObjectRef<engine::SceneObject> canvasObject(&canvas->GameObject());
    _hideTween = engine::TweenRunner::Main().DelayedCall(duration, [canvasObject] {
        if (canvasObject)
            canvasObject->SetActive(false);
    });
    // Unscaled time lets the hide finish even while the game's time scale is zero.
    _hideTween.SetIgnoreTimeScale();
    engine::TieTo(_hideTween, canvas->GameObject());
}

// Shows the currencies that the next level adds. If the current list covers A and B and the next
// row names B and C, an icon appears for C alone.
void TradeTentAddedReactiveSystem::ShowNeedResources(GameEntity &entity) {
    OcTradeTent *tent = TentOf(entity);
    UiBuildingMarketCapacityView *canvas = CanvasOf(entity);
    CollectionCurrencyView *icons = canvas != nullptr ? canvas->collectionNeedUpgradeCurrencyView.Get() : nullptr;
    if (icons == nullptr)
        return;
    // Cleared before the next row is looked up, so a tent at its last level ends with no icons
    // instead of keeping the old ones.
    icons->Clear();
    const TradeTentLevelData *next = GetDataNextLevel(entity);
    if (next == nullptr)
        return;
    // The tent needs no null test here, because the canvas was reached through it and the method
    // has already returned if there was none.
    const OcTradeTent::ResourceList *current = tent->GetResourceLevelDataAvailableByLevel(LevelOf(entity));
    for (const TradeTentResourceLevelData &resource : next->ResourceLevelData()) {
        const CurrencyData *currency = resource.Currency();
        if (currency == nullptr || !_currencyController.HasCurrency(currency->Id()))
            continue;
        if (current != nullptr && OcTradeTent::HasInDataAvailableByLevel(resource, *current))
            continue;
        UiCurrencyView *icon = icons->AddItem();
        if (icon == nullptr)
            continue;
        icon->SetCurrencyId(currency->Id());
        if (engine::Image *image = icon->icon.Get())
            image->sprite = currency->Icon();
    }
}

// ---- filling by the leader ----

void TradeTentAddedReactiveSystem::TriggerActivateIncomingTriggerZone(GameEntity &entity) {
    // A tent that is already full is not remembered as active, so later delivery callbacks do not
    // start a fill on its behalf.
    if (CheckCompleteAccumulated(entity))
        return;
    _entityTriggerActive = &entity;
    ActivateIncomingTriggerZone(entity);
}

// True when no counter has room left. A counter that cannot be obtained counts as full, so it does
// not hold back the result, while a tent without resource data is reported as not full. Asking may
// create counters, since GetCurrencyVew adds the ones that are missing.
bool TradeTentAddedReactiveSystem::CheckCompleteAccumulated(GameEntity &entity) {
    const OcTradeTent::ResourceList *resources = GetDataLevelAvailable(entity);
    if (resources == nullptr)
        return false;
    return std::all_of(resources->begin(), resources->end(), [&](const TradeTentResourceLevelData *resource) {
        UiCurrencyView *counter = GetCurrencyVew(entity, resource->CurrencyId());
        return counter == nullptr || counter->IsFull();
    });
}

void TradeTentAddedReactiveSystem::ActivateIncomingTriggerZone(GameEntity &entity) {
    const OcTradeTent::ResourceList *resources = GetDataLevelAvailable(entity);
    if (resources == nullptr)
        return;
    // Every currency has its own counter and tween, so several deliveries can run side by side and
    // one that is busy or full does not stop the others.
    for (const TradeTentResourceLevelData *resource : *resources) {
        if (resource->Currency() != nullptr)
            StartSpendGradualResources(entity, *resource->Currency(), resource->MaxCapacity());
    }
}

void TradeTentAddedReactiveSystem::StartSpendGradualResources(GameEntity &entity, const CurrencyData &currency,
                                                              int32_t capacity) {
    OcTradeTent *tent = TentOf(entity);
    UiCurrencyView *counter = GetCurrencyVew(entity, currency.Id());
    if (tent == nullptr || counter == nullptr)
        return;
    // Set before the early returns, so the counter has the current capacity even when no delivery
    // starts.
    counter->SetMaxProgress(capacity);
    glm::vec3 target{0.0f};
    // The drop point is optional; the position of the collect zone stands in for it, and the world
    // origin is used if neither exists.
    if (engine::Transform *drop = tent->CollectDropPoint())
        target = drop->Position();
    else if (TriggerZone *zone = tent->CollectTriggerZone())
        target = zone->GetTransform().Position();
    if (IsDelivering(*counter))
        return;
    int32_t amount = capacity - counter->AccumulatedProgressAmount;
    if (amount < 1 || !counter->IsCompleted())
        return;
    const int32_t balance = _currencyController.GetAmount(currency);
    if (balance <= 0)
        return;
    // Bounded by both the free space and the balance. With capacity 20, 12 already filled and a
    // balance of 5, the free space is 8 and the delivery is for 5. OnDeliveryComplete then tries
    // again for the rest.
    amount = std::min(amount, balance);
    // Pieces land over time, so the callbacks hold an entity reference and do nothing for a tent
    // that has gone in the meantime.
    engine::EntityRef<GameEntity> owner(&entity);
    counter->SpendCurrencyTween = _currencyController.SpendGradualResources(
        *counter, std::make_shared<CurrencyAmount>(&currency, amount), target,
        _charactersController.PlayerMainTransform(),
        [this, owner](UiCurrencyView &landed, LootAnimation &piece) {
            if (GameEntity *alive = owner.Get())
                OnPieceLanded(*alive, landed, piece, true);
        },
        [this, owner](UiCurrencyView &landed) {
            if (GameEntity *alive = owner.Get())
                OnDeliveryComplete(*alive, landed);
        });
}

// The shared landing step of both delivery paths. The leader's path passes spend as true and pays
// from the balance; a carrier's goods come from its stack, so that path passes false and leaves
// the balance alone.
void TradeTentAddedReactiveSystem::OnPieceLanded(GameEntity &entity, UiCurrencyView &counter, LootAnimation &piece,
                                                 bool spend) {
    const CurrencyAmountPtr &amount = piece.GetCurrencyAmount();
    if (amount == nullptr || amount->Currency() == nullptr)
        return;
    // The counter is raised first, because the save and the redraw below both read the new total
    // from it.
    counter.IncrementProgress(amount->Amount());
    // The balance is charged piece by piece on landing, not for the whole delivery at its start,
    // and by exactly the amount the counter has just gained.
    if (spend)
        _currencyController.SpendCurrency(std::make_shared<CurrencyAmount>(amount->Currency(), amount->Amount()), true);
    SaveAccumulatedProgressAmount(entity, counter.AccumulatedProgressAmount, counter.CurrencyId);
    UpdatePricesInCanvas(entity, counter, counter.AccumulatedProgressAmount, true);
    _onSpendGradualResources.OnNext({engine::EntityRef<GameEntity>(&entity), engine::ObjectRef<LootAnimation>(piece)});
}

void TradeTentAddedReactiveSystem::OnDeliveryComplete(GameEntity &entity, UiCurrencyView &counter) {
    // Reset before the retry below; with the old handle in place, StartSpendGradualResources could
    // still take this counter for a busy one and return.
    counter.SpendCurrencyTween = {};
    if (CheckCompleteAccumulated(entity))
        return;
    // One delivery may not fill a counter, since it is capped by the balance at its start. While
    // the collect zone is occupied the fill is tried again; once the player has left, the
    // reference is empty and the chain stops.
    if (GameEntity *standing = _entityTriggerActive.Get())
        ActivateIncomingTriggerZone(*standing);
}

void TradeTentAddedReactiveSystem::TriggerDeactivateIncomingTriggerZone(GameEntity &entity) {
    // Cleared before the tweens are killed, so that nothing run from here on finds an active tent
    // and starts a new delivery.
    _entityTriggerActive.Reset();
    UiBuildingMarketCapacityView *canvas = CanvasOf(entity);
    if (canvas == nullptr)
        return;
    for (auto &[id, counter] : canvas->Currencies) {
        if (counter)
            ClearDelivery(*counter);
    }
}

// ---- filling by a carrier ----

void TradeTentAddedReactiveSystem::DropInTradeTentFromCharacterStack(OcTradeTent &tent, CharacterView &carrier) {
    GameEntity *entity = tent.Entity();
    UiBuildingMarketCapacityView *canvas = tent.UiBuildingMarketCapacityView();
    if (carrier.IsEmptyStack() || entity == nullptr || canvas == nullptr)
        return;
    bool hasStarted = false;
    // Walks the counters that exist, not the carrier's goods, so a currency without a counter on
    // the canvas stays in the stack. Full and busy counters are skipped in the same way.
    for (auto &[currencyId, counterRef] : canvas->Currencies) {
        UiCurrencyView *counter = counterRef.Get();
        if (counter == nullptr || counter->IsFull() || IsDelivering(*counter))
            continue;
        const OcTradeTent::ResourceList *resources = GetDataLevelAvailable(*entity);
        const CurrencyData *currency = _currencyController.GetCurrencyDataById(currencyId);
        if (resources == nullptr || currency == nullptr)
            continue;
        const std::vector<LootAnimation *> &carried = carrier.GetLootAnimationsFromStackByCurrencyId(currencyId);
        if (carried.empty())
            continue;
        const int32_t free = OcTradeTent::GetMaxCapacity(*currency, *resources) - counter->AccumulatedProgressAmount;
        // The list is a member reused for each currency, so it must be emptied before the pieces
        // of the next one are gathered.
        _dropLootAnimation.clear();
        int32_t sum = 0;
        // Pieces are taken whole, from the end of the carried list, until the next would not fit.
        // With 5 free and pieces of 2, 2 and 2, two are taken: the sum is 4, and the third would
        // make it 6. The search stops there, even if a smaller piece further on would fit.
        for (auto it = carried.rbegin(); it != carried.rend(); ++it) {
            const CurrencyAmountPtr &amount = (*it)->GetCurrencyAmount();
            const int32_t units = amount != nullptr ? amount->Amount() : 0;
            if (sum + units > free)
                break;
            sum += units;
            (*it)->SetBlockShowResourceIndicator(true);
            _dropLootAnimation.emplace_back(*it);
        }
        // Happens when the counter has no room for even the first piece; no tween is started and
        // the carrier keeps its goods.
        if (_dropLootAnimation.empty())
            continue;
        engine::EntityRef<GameEntity> owner(entity);
        engine::ObjectRef<CharacterView> carrierRef(carrier);
        counter->SpendCurrencyTween = _currencyController.DropCurrencyByLootListInCurrencyView(
            *counter, _dropLootAnimation, tent.CollectDropPoint(), true,
            [this, owner, carrierRef](UiCurrencyView &landed, LootAnimation &piece) {
                // Carrier and tent are tested separately, as either may go while pieces are in
                // flight. A piece leaves the stack on landing, whether or not the tent is still
                // there to be credited.
                if (CharacterView *alive = carrierRef.Get())
                    alive->RemoveLootFromStack(piece);
                if (GameEntity *tentEntity = owner.Get())
                    OnPieceLanded(*tentEntity, landed, piece, false);
            },
            [this](UiCurrencyView &landed) {
                landed.SpendCurrencyTween = {};
                // The leader's path skipped this counter while the carrier was using it, so a
                // leader still in the zone gets another try now.
                if (GameEntity *standing = _entityTriggerActive.Get())
                    ActivateIncomingTriggerZone(*standing);
            });
        hasStarted = true;
    }
    if (hasStarted)
        carrier.HideMaxStackIndicator();
}

// ---- saving and restoring ----

void TradeTentAddedReactiveSystem::SaveAccumulatedProgressAmount(GameEntity &entity, int32_t amount,
                                                                 const std::string &currencyId) {
    LevelVo *level = _gameData != nullptr ? _gameData->LevelVo.get() : nullptr;
    BuildingView *view = ViewOf(entity);
    if (level == nullptr || view == nullptr)
        return;
    // Two tables deep: the building's guid leads to its currencies, and each currency to its
    // amount. Both tables are created on first use, so a new save needs no preparation.
    auto &table = level->TradeTentCollectedZoneAccumulated;
    if (table == nullptr)
        table = NewTable<std::string, CurrencyAmountsTable>();
    CurrencyAmountsTable &filled = (*table)[view->Guid()];
    if (filled == nullptr)
        filled = NewTable<std::string, int32_t>();
    // Stores the total and not the gain: a counter going from 12 to 15 writes 15, so saving the
    // same state twice changes nothing.
    filled->Set(currencyId, amount);
    _signalBus.Fire(SignalSaveGame{});
}

void TradeTentAddedReactiveSystem::SetAccumulatedProgressAmount(GameEntity &entity,
                                                                const CurrencyAmountsTable &accumulated) {
    if (accumulated == nullptr)
        return;
    const OcTradeTent::ResourceList *resources = GetDataLevelAvailable(entity);
    if (resources == nullptr)
        return;
    for (size_t i = 0; i < resources->size(); ++i) {
        const TradeTentResourceLevelData &resource = *(*resources)[i];
        const int32_t *saved = accumulated->Find(resource.CurrencyId());
        UiCurrencyView *counter = saved != nullptr ? GetCurrencyVew(entity, resource.CurrencyId()) : nullptr;
        // A currency absent from the save keeps its counter as it is, and no counter is created
        // for it here.
        if (counter == nullptr)
            continue;
        counter->SetMaxProgress(resource.MaxCapacity());
        // The saved amount is held to the present capacity: 30 saved with room for 20 restores 20,
        // and a negative value restores 0. The inner max keeps the upper bound from falling below
        // 0, which std::clamp requires.
        counter->IncrementProgress(std::clamp(*saved, 0, std::max(resource.MaxCapacity(), 0)));
        UpdatePricesInCanvas(entity, *counter, counter->AccumulatedProgressAmount, i > 0);
    }
}

// ---- lookups ----

const OcTradeTent::ResourceList *TradeTentAddedReactiveSystem::GetDataLevelAvailable(GameEntity &entity) {
    OcTradeTent *tent = TentOf(entity);
    const int32_t level = LevelOf(entity);
    const OcTradeTent::ResourceList *resources =
        tent != nullptr ? tent->GetResourceLevelDataAvailableByLevel(level) : nullptr;
    // An empty list is treated like a missing one, so callers have a single null test and can rely
    // on at least one entry.
    if (resources != nullptr && !resources->empty())
        return resources;
    engine::Log::ErrorF("", "[TradeTentAddedReactiveSystem] error - not found data for building {0}; level = {1}",
                        NameOf(entity), level);
    return nullptr;
}

const TradeTentLevelData *TradeTentAddedReactiveSystem::GetDataNextLevel(GameEntity &entity) {
    OcTradeTent *tent = TentOf(entity);
    return tent != nullptr ? tent->GetDataByNextBuildingLevel(LevelOf(entity) + 1) : nullptr;
}

// ---- counters ----

UiCurrencyView *TradeTentAddedReactiveSystem::GetCurrencyVew(GameEntity &entity, const std::string &currencyId) {
    UiBuildingMarketCapacityView *canvas = CanvasOf(entity);
    if (canvas == nullptr)
        return nullptr;
    // An entry whose counter no longer exists fails this test and is replaced below.
    if (auto found = canvas->Currencies.find(currencyId); found != canvas->Currencies.end() && found->second)
        return found->second.Get();
    CollectionCurrencyView *collection = canvas->collectionCurrencyView.Get();
    UiCurrencyView *counter = collection != nullptr ? collection->AddItem() : nullptr;
    if (counter == nullptr)
        return nullptr;
    const CurrencyData *currency = _currencyController.GetCurrencyDataById(currencyId);
    if (engine::Image *icon = counter->icon.Get(); icon != nullptr && currency != nullptr)
        icon->sprite = currency->Icon();
    counter->SetCurrencyId(currencyId);
    canvas->Currencies[currencyId] = counter;
    engine::EntityRef<GameEntity> owner(&entity);
    // The subscription ends with the counter, which is why its handler may keep the plain pointer;
    // the entity has a lifetime of its own and is looked up on each event.
    counter->OnSetProgress()
        .Subscribe([this, owner, counter](float) {
            if (GameEntity *alive = owner.Get())
                SetProgressCurrencyVew(*alive, *counter);
        })
        .AddTo(counter->Lifetime());
    return counter;
}

void TradeTentAddedReactiveSystem::UpdatePricesInCanvas(GameEntity &entity, UiCurrencyView &currencyView, int32_t count,
                                                        bool checkHasSetValueNotZero) {
    UiBuildingMarketCapacityView *canvas = CanvasOf(entity);
    if (canvas == nullptr)
        return;
    // A zero count hides the counter only when the caller asks for the check and the top bar has
    // not yet shown a value for the currency. Otherwise the counter is made visible and its text
    // is updated.
    if (count == 0 && checkHasSetValueNotZero) {
        if (!HasSetValueNotZero(currencyView.CurrencyId)) {
            currencyView.GameObject().SetActive(false);
            return;
        }
        currencyView.GameObject().SetActive(true);
    } else if (!currencyView.GameObject().ActiveSelf()) {
        currencyView.GameObject().SetActive(true);
    }
    canvas->UpdatePricesInCanvas(currencyView, count);
}

bool TradeTentAddedReactiveSystem::HasSetValueNotZero(const std::string &currencyId) const {
    if (_uiPlayerResourcesViewPresenter == nullptr)
        return true;
    const ResourceItemViews &items = _uiPlayerResourcesViewPresenter->GetResourceItems();
    auto found = items.find(currencyId);
    // The top bar lists no item for this currency: nothing it could wait for.
    if (found == items.end() || found->second == nullptr)
        return true;
    return found->second->HasSetValueNotZero;
}

// Runs when the top bar first has a value to show for a currency, and brings back counters that
// UpdatePricesInCanvas had hidden at zero. Unbuilt tents are passed over.
void TradeTentAddedReactiveSystem::UpdateResources(const std::string &currencyId) {
    for (GameEntity *entity : _buildingsProvider.GeTradeTents()) {
        UiBuildingMarketCapacityView *canvas = entity != nullptr ? CanvasOf(*entity) : nullptr;
        if (canvas == nullptr || LevelOf(*entity) <= 0)
            continue;
        // Looked up directly and not through GetCurrencyVew, which would add a counter for a
        // currency the tent may not sell.
        auto found = canvas->Currencies.find(currencyId);
        if (found != canvas->Currencies.end() && found->second)
            UpdatePricesInCanvas(*entity, *found->second, found->second->AccumulatedProgressAmount, true);
    }
}

void TradeTentAddedReactiveSystem::SetProgressCurrencyVew(GameEntity &entity, UiCurrencyView &currencyView) {
    SetFullness(entity, currencyView);
}

} // namespace game
