/*
 * Takes a customer through a visit to a trade tent: choose a tent, walk to a queue slot, move up,
 * order, wait for service, pay and walk back. The tasks hand the tent and the slot to one another
 * through the CcTrader agent, so they rely on running in that order. Customers see each other's
 * claims through two maps on the shared counters, one for orders placed and one for orders in
 * service. Both claims last until the payment lands, and that is also when the tent's fill drops.
 */
#include "game/economy/trade/TraderTasks.h"

#include "game/battle/formations/CharacterFormation.h"
#include "game/battle/formations/StockFormation.h"
#include "game/buildings/zones/StockZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/CharacterView.h"
#include "game/characters/tasks/CharactersHelper.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/core/ecs/GameEntity.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/trade/ITradeTentAddedReactiveSystem.h"
#include "game/economy/trade/OcTradeTent.h"
#include "game/economy/trade/SellerTasks.h"
#include "game/economy/trade/TradeTentLevelData.h"
#include "game/screens/common/UiBuildingMarketCapacityView.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/common/UiWorldCanvasViews.h"
#include "game/ui_framework/ExtensionsUi.h"

#include "engine/anim/Animator.h"
#include "engine/behaviour/TaskRegistry.h"
#include "engine/scene/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace game {
namespace {

bool IsReached(const glm::vec3 &from, const glm::vec3 &to, float limit) {
    // Height is left out, so an anchor above or below the character's pivot can still be reached.
    // A distance equal to the limit counts as reached.
    return glm::distance(glm::vec3(from.x, 0.0f, from.z), glm::vec3(to.x, 0.0f, to.z)) <= limit;
}

CharacterView *ViewOf(const CcTrader &trader) {
    return trader.GetComponent<CharacterView>();
}

void SetShown(engine::SceneObject *root, bool isShow) {
    // SetActive is called just on a real change, so callers may ask for the same state again on
    // later updates.
    if (root != nullptr && root->ActiveSelf() != isShow)
        root->SetActive(isShow);
}

bool IsShown(const engine::SceneObject *root) {
    return root != nullptr && root->ActiveSelf();
}

// Icon and amount of an order in one of the marker's counters.
void ShowOrder(UiCurrencyView *counter, const CurrencyData &currency, int32_t units) {
    if (counter == nullptr)
        return;
    if (engine::Image *icon = counter->icon.Get())
        icon->sprite = currency.Icon();
    if (engine::Text *text = counter->textAmount.Get())
        text->SetText(ExtensionsUi::FormatNumber(units));
}

// The slot's index in its queue, -1 when the queue does not hold it.
int32_t IndexInQueue(const CharacterFormation &queue, const CharacterStockData *slot) {
    // Slots are compared by address, so the pointer must point into this queue's own Items; an
    // equal slot of another queue gives -1.
    for (size_t i = 0; i < queue.Items.size(); ++i)
        if (&queue.Items[i] == slot)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t StockedCount(const OcCollectionZone &zone) {
    const StockZone *stock = zone.StockZone();
    const StockFormation *formation = stock != nullptr ? stock->stockFormation.Get() : nullptr;
    // A zone without a stock or formation counts as empty, which leaves its full limit as room for
    // payments.
    return formation != nullptr ? static_cast<int32_t>(formation->LootAnimations().size()) : 0;
}

const TradeTentResourceLevelData *FirstResourceOf(const OcTradeTent::ResourceList &list, const std::string &id) {
    for (const TradeTentResourceLevelData *resource : list)
        if (resource != nullptr && resource->CurrencyId() == id)
            return resource;
    return nullptr;
}

} // namespace

int32_t DrawOrderUnits(int32_t lower, int32_t upper) {
    // Never hand the random source an empty range.
    return upper <= lower ? lower : engine::Random::Range(lower, upper);
}

int32_t DrawOrderUnits(int32_t minOrder, int32_t maxOrder, int32_t free, int32_t room) {
    // Both bounds are cut to what is free and what the payment has room for. With an order of 2 to
    // 6, free 4 and room 10, the draw is between 2 and 4, so 2 or 3. With free 1 both bounds
    // become 1, so a customer takes less than the usual minimum rather than nothing.
    const int32_t cap = std::min(free, room);
    return DrawOrderUnits(std::min(cap, minOrder), std::min(cap, maxOrder));
}

PurchasePayment GetPurchasePayment(float mult, int32_t units, int32_t price) {
    PurchasePayment payment;
    // With a multiplier of 1.5, 3 units and a price of 5, the base is 15, the product 22.5, the
    // total 22 and the bonus 7. A multiplier below 1 makes the bonus negative.
    payment.base = units * price;
    const float product = mult * static_cast<float>(payment.base);
    // nearbyint follows the default rounding mode: halves go to the even neighbour.
    payment.total = static_cast<int32_t>(std::nearbyint(static_cast<double>(product)));
    payment.bonus = payment.total - payment.base;
    return payment;
}

// ---- choosing a tent and walking to the queue ----

void BotTraderSetTradeTent::OnUpdate(float) {
    CcTrader &trader = Agent();
    trader.SetTradeTent();
    // The action keeps running without a tent, so the choice is repeated on the next update.
    if (trader.TradeTent() == nullptr)
        return;
    CharactersHelper::SetCharacterStockData(trader);
    EndAction(true);
}

void BotPurchaseMoveToTradePoint::OnStart() {
    // With a larger stopping distance the character could halt outside DistanceLimit, and this
    // action would not end.
    if (CharacterView *view = ViewOf(Agent()))
        view->SetStoppingDistance(0.0f);
}

void BotPurchaseMoveToTradePoint::OnUpdate(float) {
    CcTrader &trader = Agent();
    // The slot may be missing when the walk starts, for example if none was assigned with the
    // tent. It is asked for again on later updates, and the customer stays put until there is one.
    if (trader.CharacterStockData() == nullptr)
        CharactersHelper::SetCharacterStockData(trader);
    CharacterStockData *slot = trader.CharacterStockData();
    engine::Transform *anchor = slot != nullptr ? slot->Indicator.Get() : nullptr;
    CharacterView *view = ViewOf(trader);
    if (anchor == nullptr || view == nullptr)
        return;
    if (IsReached(trader.GetTransform().Position(), anchor->Position(), DistanceLimit))
        EndAction(true);
    else
        view->SetDestination(anchor->Position());
}

// ---- queueing, ordering, service and payment ----

void BotPurchase::OnStart() {
    CcTrader &trader = Agent();
    if (CharacterView *view = ViewOf(trader))
        view->SetStoppingDistance(0.0f);
    // Everything left from an earlier purchase is cleared, since the task can start again. A stale
    // _orderCurrency would skip the new order, and a stale _isPaying would block its payment.
    _purchaseProgress = 0.0f;
    _accumulatedTime = 0.0f;
    _orderCurrency = nullptr;
    _orderUnits = 0;
    _hasPurchaseProcessStart = false;
    _isPaying = false;
    _uiMarketTradeView = nullptr;
    _uiBuildingMarketCapacityView = nullptr;
    if (OcTradeTent *tent = trader.TradeTent()) {
        // A tent can have several queues with a marker each, so the marker is found through the
        // queue this customer joined. The capacity canvas is shared by the whole tent.
        const OcTradeTentLevelData *entry = tent->GetDataByCharacterFormation(trader.UsedCharacterFormation());
        _uiMarketTradeView = entry != nullptr ? entry->UiMarketTradeView() : nullptr;
        _uiBuildingMarketCapacityView = tent->UiBuildingMarketCapacityView();
    }
}

void BotPurchase::OnUpdate(float dt) {
    CheckPlaceInLine(dt);
}

void BotPurchase::CheckPlaceInLine(float dt) {
    CcTrader &trader = Agent();
    CharacterFormation *queue = trader.UsedCharacterFormation();
    CharacterStockData *slot = trader.CharacterStockData();
    CharacterView *view = ViewOf(trader);
    if (queue == nullptr || slot == nullptr || view == nullptr)
        return;
    // Index 0 is the place at the counter. Customers behind it just move up; the one in front is
    // served, and not before he stands on his anchor.
    const int32_t index = IndexInQueue(*queue, slot);
    if (index < 0)
        return;
    if (index > 0) {
        CharacterStockData &ahead = queue->Items[static_cast<size_t>(index - 1)];
        engine::Transform *aheadAnchor = ahead.Indicator.Get();
        BotVariableTarget.Set(aheadAnchor != nullptr ? &aheadAnchor->GameObject() : nullptr);
        // A customer advances at most one slot per update: from index 3 with an empty queue ahead
        // he needs three updates to reach the front.
        if (ahead.Character.Get() == nullptr) {
            // The old slot is given up before the new one is taken, because FreeItem is told the
            // character and not which slot to free.
            queue->FreeItem(*view);
            trader.SetCharacterStockData(&ahead);
            queue->Add(*view, ahead);
            slot = &ahead;
        }
        engine::Transform *anchor = slot->Indicator.Get();
        if (anchor != nullptr && !IsReached(trader.GetTransform().Position(), anchor->Position(), DistanceLimit))
            view->SetDestination(anchor->Position());
        return;
    }
    engine::Transform *anchor = slot->Indicator.Get();
    // No destination is set here: the walk was ordered when this slot was taken, or by the task
    // before, and it is still under way.
    if (anchor == nullptr || !IsReached(trader.GetTransform().Position(), anchor->Position(), DistanceLimit))
        return;
    PurchaseProcess(dt);
    // Skipped once progress is full, because a payment that finished inside PurchaseProcess has
    // already cleared the target.
    if (_purchaseProgress < 1.0f)
        if (OcTradeTent *tent = trader.TradeTent())
            BotVariableTarget.Set(&tent->GameObject());
}

void BotPurchase::PurchaseProcess(float dt) {
    // The order is drawn once and kept until it is paid; a failed draw is repeated on the next
    // update. From here on the method is a row of gates, and an update that stops at one resumes
    // there next time.
    if (_orderCurrency == nullptr) {
        bool hasAvailableResourcesForTrade = false;
        if (!GetAvailableOrder(hasAvailableResourcesForTrade))
            return;
        // Reserved at once, even when the stock is short, so that customers in other queues count
        // these units as taken when they draw their own orders.
        Reserved();
        if (_uiMarketTradeView != nullptr) {
            SetShown(_uiMarketTradeView->isOkRoot.Get(), true);
            ShowOrder(_uiMarketTradeView->currencyView.Get(), *_orderCurrency, _orderUnits);
            if (!hasAvailableResourcesForTrade && !IsShown(_uiMarketTradeView->isErrorRoot.Get())) {
                SetShown(_uiMarketTradeView->isErrorRoot.Get(), true);
                ShowOrder(_uiMarketTradeView->currencyViewError.Get(), *_orderCurrency, _orderUnits);
            }
        }
    }
    bool hasActive = false;
    const float duration = GetPurchaseDuration(hasActive);
    ShowProgress(hasActive);
    // When nobody serves, the bar is hidden but the time served so far is kept, so service
    // continues where it stopped.
    if (!hasActive)
        return;
    if (!_hasPurchaseProcessStart) {
        // Checked before the start and not after it: once started, this order is itself counted as
        // in service. With a fill of 5 and an order of 3, the same check would then see 2 and
        // fail.
        if (GetAvailableResourceByCurrencyData(*_orderCurrency) < _orderUnits)
            return;
        PurchaseProcessStart();
    }
    _accumulatedTime += dt;
    // The time is kept in seconds and divided by the current duration, so a change of server
    // rescales the bar: 1 second is 0.5 of 2 seconds but 0.25 of 4. A duration of zero completes
    // at once.
    _purchaseProgress = duration > 0.0f ? _accumulatedTime / duration : 1.0f;
    if (_uiMarketTradeView != nullptr)
        if (engine::Image *image = _uiMarketTradeView->imageProgress.Get())
            image->SetFillAmount(_purchaseProgress);
    // _isPaying stays set while the money flies, so later updates do not start a second payment.
    if (_purchaseProgress < 1.0f || _isPaying)
        return;
    const OcTradeTent *tent = Agent().TradeTent();
    const OcCollectionZone *zone = tent != nullptr ? tent->CollectionZone() : nullptr;
    const TriggerZone *trigger = zone != nullptr ? zone->CollectTriggerZone() : nullptr;
    // The collect zone takes one customer payment at a time, and it needs room for the whole
    // order. Otherwise the customer keeps his place with a full bar and tries again on the next
    // update.
    if (trigger != nullptr && !trigger->CurrencyTween.has_value() && HasRoomForPayment())
        DropCurrency();
}

int32_t BotPurchase::TentLevel() const {
    const OcTradeTent *tent = Agent().TradeTent();
    return tent != nullptr ? tent->BuildingLevel() : 0;
}

UiCurrencyView *BotPurchase::CounterOf(const std::string &currencyId) const {
    if (_uiBuildingMarketCapacityView == nullptr)
        return nullptr;
    auto found = _uiBuildingMarketCapacityView->Currencies.find(currencyId);
    return found != _uiBuildingMarketCapacityView->Currencies.end() ? found->second.Get() : nullptr;
}

// Builds one candidate order per currency and picks one at random. With free stock, the candidates
// are the sold currencies that have unreserved units, cut to stock and payment room. With none,
// the customer orders the level's first resource within its normal bounds and waits for it to be
// filled.
bool BotPurchase::GetAvailableOrder(bool &hasAvailableResourcesForTrade) {
    _availableOrderCache.clear();
    CcTrader &trader = Agent();
    const OcTradeTent *tent = trader.TradeTent();
    const int32_t level = TentLevel();
    const OcTradeTent::ResourceList *available =
        tent != nullptr ? tent->GetResourceLevelDataAvailableByLevel(level) : nullptr;
    hasAvailableResourcesForTrade = HasAvailableResourcesForTrade();
    if (available == nullptr || available->empty() || _uiBuildingMarketCapacityView == nullptr)
        return false;
    if (hasAvailableResourcesForTrade) {
        const OcCollectionZone *zone = tent->CollectionZone();
        // Payment room limits the order because HasRoomForPayment wants one free stock item per
        // unit. A limit of 20 with 18 stocked leaves room for 2. Without a zone the room is 0, and
        // no order is made.
        const int32_t room = zone != nullptr ? zone->MaxResourceAmount(level) - StockedCount(*zone) : 0;
        for (const auto &[id, ref] : _uiBuildingMarketCapacityView->Currencies) {
            const UiCurrencyView *counter = ref.Get();
            if (counter == nullptr)
                continue;
            // This can be negative, since orders placed without stock are reserved too: a fill of
            // 2 with 5 reserved by others gives -3.
            const int32_t free = counter->AccumulatedProgressAmount - GetReservedCountWithoutCurrentTrader(*counter);
            if (free < 1 || std::min(free, room) < 1)
                continue;
            // The canvas may hold a counter for a currency this level does not sell; it gives no
            // candidate.
            const TradeTentResourceLevelData *resource = FirstResourceOf(*available, id);
            if (resource == nullptr)
                continue;
            const glm::ivec2 bounds = resource->MinMaxOrder();
            _availableOrderCache[id] = DrawOrderUnits(bounds.x, bounds.y, free, room);
        }
    } else if (const TradeTentResourceLevelData *first = available->front()) {
        const glm::ivec2 bounds = first->MinMaxOrder();
        _availableOrderCache[first->CurrencyId()] = DrawOrderUnits(bounds.x, bounds.y);
    }
    if (_availableOrderCache.empty())
        return false;
    auto chosen = _availableOrderCache.begin();
    // The exclusive upper bound makes the size a valid limit for an index, and the check above has
    // ruled out an empty map.
    std::advance(chosen, DrawOrderUnits(0, static_cast<int32_t>(_availableOrderCache.size())));
    const ICurrencyController *currencies = trader.CurrencyController();
    const CurrencyData *currency = currencies != nullptr ? currencies->GetCurrencyDataById(chosen->first) : nullptr;
    // If the controller does not know the id, the currency recorded in the level's own resource is
    // used.
    if (currency == nullptr)
        if (const TradeTentResourceLevelData *resource = FirstResourceOf(*available, chosen->first))
            currency = resource->Currency();
    if (currency == nullptr)
        return false;
    _orderCurrency = currency;
    _orderUnits = chosen->second;
    return true;
}

bool BotPurchase::HasAvailableResourcesForTrade() const {
    if (_uiBuildingMarketCapacityView == nullptr)
        return false;
    for (const auto &[id, ref] : _uiBuildingMarketCapacityView->Currencies) {
        const UiCurrencyView *counter = ref.Get();
        if (counter != nullptr &&
            counter->AccumulatedProgressAmount - GetReservedCountWithoutCurrentTrader(*counter) > 0)
            return true;
    }
    return false;
}

int32_t BotPurchase::GetReservedCountWithoutCurrentTrader(const UiCurrencyView &counter) const {
    int32_t units = 0;
    // The customer's own claim is left out, so it does not count against him.
    for (const auto &[customer, reserved] : counter.Reserved)
        if (customer != &Agent())
            units += reserved;
    return units;
}

int32_t BotPurchase::GetAvailableResourceByCurrencyData(const CurrencyData &currency) const {
    const UiCurrencyView *counter = CounterOf(currency.Id());
    if (counter == nullptr)
        return 0;
    // Counts orders in service, not those merely reserved, so stock goes to whoever starts service
    // first. With a fill of 6 and 4 units in service, an order of 3 waits although one of 2 could
    // start.
    int32_t inService = 0;
    for (const auto &[customer, units] : counter->InPurchaseProcess)
        inService += units;
    return counter->AccumulatedProgressAmount - inService;
}

void BotPurchase::Reserved() {
    if (UiCurrencyView *counter = CounterOf(_orderCurrency->Id()))
        counter->Reserved[&Agent()] = _orderUnits;
}

void BotPurchase::ReservedInPurchaseProcess() {
    if (UiCurrencyView *counter = CounterOf(_orderCurrency->Id()))
        counter->InPurchaseProcess[&Agent()] = _orderUnits;
}

void BotPurchase::UnReserved() {
    // Both claims go together. OnPaymentLanded has lowered the fill just before, so the units do
    // not look free in between.
    if (UiCurrencyView *counter = CounterOf(_orderCurrency->Id())) {
        counter->Reserved.erase(&Agent());
        counter->InPurchaseProcess.erase(&Agent());
    }
}

float BotPurchase::GetPurchaseDuration(bool &hasActive) const {
    hasActive = false;
    const OcTradeTent *tent = Agent().TradeTent();
    const TradeTentLevelData *row = tent != nullptr ? tent->GetDataByBuildingLevel(TentLevel()) : nullptr;
    if (row == nullptr)
        return 0.0f;
    const TriggerZone *seller = tent->TradeTriggerZonePlayer();
    const TriggerZone *leader = tent->TradeTriggerZonePlayerLeader();
    // The seller's zone is tested first, so his speed applies when the leader stands by as well.
    // hasActive is a separate result because a duration of 0 can also come from the table.
    if (seller != nullptr && seller->IsActive) {
        hasActive = true;
        return row->ServiceSpeedBot();
    }
    if (leader != nullptr && leader->IsActive) {
        hasActive = true;
        return row->ServiceSpeedPlayer();
    }
    return 0.0f;
}

void BotPurchase::ShowProgress(bool isShow) {
    engine::Image *image = _uiMarketTradeView != nullptr ? _uiMarketTradeView->imageProgress.Get() : nullptr;
    if (image != nullptr && image->GameObject().ActiveSelf() != isShow)
        image->GameObject().SetActive(isShow);
}

void BotPurchase::PurchaseProcessStart() {
    if (_uiMarketTradeView != nullptr)
        SetShown(_uiMarketTradeView->isErrorRoot.Get(), false);
    if (CharacterView *view = ViewOf(Agent()))
        if (engine::Animator *animator = view->Animator())
            animator->SetTrigger("buy");
    // From here other customers see these units as gone, though the fill itself still includes
    // them. The flag set next keeps the "buy" trigger and this step from running again for the
    // same order.
    ReservedInPurchaseProcess();
    _hasPurchaseProcessStart = true;
}

bool BotPurchase::HasRoomForPayment() const {
    const OcTradeTent *tent = Agent().TradeTent();
    const OcCollectionZone *zone = tent != nullptr ? tent->CollectionZone() : nullptr;
    const StockZone *stock = zone != nullptr ? zone->StockZone() : nullptr;
    const StockFormation *formation = stock != nullptr ? stock->stockFormation.Get() : nullptr;
    // A missing stock or formation counts as no room, which holds the payment back.
    return formation != nullptr && formation->GetFreeItemsCount() >= _orderUnits;
}

void BotPurchase::DropCurrency() {
    CcTrader &trader = Agent();
    OcTradeTent *tent = trader.TradeTent();
    // The tent, its zone and the trigger are used without a null check in this method;
    // PurchaseProcess has tested them just before the call.
    const OcTradeTent::ResourceList *available = tent->GetResourceLevelDataAvailableByLevel(TentLevel());
    const TradeTentResourceLevelData *resource =
        available != nullptr ? FirstResourceOf(*available, _orderCurrency->Id()) : nullptr;
    const CurrencyAmountPtr &price = resource != nullptr ? resource->CurrencyAmount() : CurrencyAmountPtr();
    ICurrencyController *currencies = trader.CurrencyController();
    // Set before either path, so that the order counts as being paid whether the payment ends now
    // or later.
    _isPaying = true;
    // Nothing to fly: the payment is done at once, so the pile stays usable.
    if (_orderUnits <= 0 || price == nullptr || currencies == nullptr) {
        OnPaymentLanded();
        return;
    }
    const PurchasePayment payment = GetPurchasePayment(trader.PurchaseMult(), _orderUnits, price->Amount());
    OcCollectionZone *zone = tent->CollectionZone();
    TriggerZone *trigger = zone->CollectTriggerZone();
    // The amount counts units, not money; the unit price and the bonus are passed on their own.
    // For 3 units at 5 with a multiplier of 1.5 that is amount 3, price 5 and bonus 7.
    auto amount = std::make_shared<CurrencyAmount>(price->Currency(), _orderUnits);
    // The task may be gone by the time the money lands. The callback then sees the expired token
    // and leaves the task's memory alone.
    std::weak_ptr<bool> alive = _alive;
    trigger->CurrencyTween = currencies->AddToDropZone(
        *trigger, zone->StockZone(), &trigger->GetTransform(), &trader.GetTransform(), amount,
        [this, alive] {
            if (!alive.expired())
                OnPaymentLanded();
        },
        [](LootAnimation &piece) { piece.SetBlockShowResourceIndicator(false); }, price->Amount(), payment.bonus);
}

void BotPurchase::OnPaymentLanded() {
    CcTrader &trader = Agent();
    OcTradeTent *tent = trader.TradeTent();
    if (UiCurrencyView *counter = CounterOf(_orderCurrency->Id())) {
        // The fill must drop first, because the canvas and the save below both read the new value:
        // with 8 in stock and an order of 3 they get 5.
        counter->IncrementProgress(-_orderUnits);
        if (_uiBuildingMarketCapacityView != nullptr)
            _uiBuildingMarketCapacityView->UpdatePricesInCanvas(*counter, counter->AccumulatedProgressAmount);
        ITradeTentAddedReactiveSystem *system = trader.TradeTentAddedReactiveSystem();
        if (system != nullptr && tent != nullptr && tent->Entity() != nullptr)
            system->SaveAccumulatedProgressAmount(*tent->Entity(), counter->AccumulatedProgressAmount,
                                                  _orderCurrency->Id());
    }
    // Reached even without a counter or a save, so a missing canvas cannot leave the customer
    // stuck in the queue.
    PurchaseProcessComplete();
    EndAction(true);
}

void BotPurchase::PurchaseProcessComplete() {
    UnReserved();
    if (_uiMarketTradeView != nullptr)
        SetShown(_uiMarketTradeView->isOkRoot.Get(), false);
    BotVariableTarget.Set(nullptr);
    OcTradeTent *tent = Agent().TradeTent();
    if (tent == nullptr)
        return;
    tent->PurchaseProcessComplete();
    // The stored tween marks the collect zone as busy. Clearing it lets a customer in another
    // queue of this tent pay.
    if (OcCollectionZone *zone = tent->CollectionZone())
        if (TriggerZone *trigger = zone->CollectTriggerZone())
            trigger->CurrencyTween.reset();
}

// ---- walking back ----

void BotPurchaseMoveToSpawnPoint::OnStart() {
    CcTrader &trader = Agent();
    CharacterView *view = ViewOf(trader);
    if (view != nullptr)
        view->SetStoppingDistance(0.0f);
    _spawnPoint = trader.SpawnPointTransform();
    // The slot goes at once so the customers behind can move up.
    CharacterFormation *queue = trader.UsedCharacterFormation();
    if (queue != nullptr && view != nullptr && trader.CharacterStockData() != nullptr)
        queue->FreeItem(*view);
    // With no slot left on the agent, BotPurchaseMoveToTradePoint asks for a new one on the next
    // visit.
    trader.SetCharacterStockData(nullptr);
}

void BotPurchaseMoveToSpawnPoint::OnUpdate(float) {
    CcTrader &trader = Agent();
    engine::Transform *point = _spawnPoint.Get();
    CharacterView *view = ViewOf(trader);
    // A missing point or view ends the walk as done, unlike the walk to the queue, which waits for
    // its target.
    if (point == nullptr || view == nullptr ||
        IsReached(trader.GetTransform().Position(), point->Position(), DistanceLimit)) {
        EndAction(true);
        return;
    }
    view->SetDestination(point->Position());
}

void RegisterTradeBotTasks(engine::TaskRegistry &tasks) {
    // The strings are the names by which behaviour data finds the tasks and their parameters, so
    // they must match that data exactly.
    tasks.Action<BotTraderSetTradeTent>("BotTraderSetTradeTent");
    tasks.Action<BotPurchaseMoveToTradePoint>("BotPurchaseMoveToTradePoint");
    tasks.Action<BotPurchase>("BotPurchase").Param("BotVariableTarget", &BotPurchase::BotVariableTarget);
    tasks.Action<BotPurchaseMoveToSpawnPoint>("BotPurchaseMoveToSpawnPoint");
    // The seller's tasks come from their own header but are registered here, so one call covers
    // both kinds of trade bot.
    tasks.Action<BotSellerSetTradeTent>("BotSellerSetTradeTent");
    tasks.Action<BotSellerMoveToSellPoint>("BotSellerMoveToSellPoint")
        .Param("BotVariableTarget", &BotSellerMoveToSellPoint::BotVariableTarget);
    tasks.Action<BotSellerPurchaseProcess>("BotSellerPurchaseProcess");
}

} // namespace game
