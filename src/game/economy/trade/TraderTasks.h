#pragma once
// The leaf tasks of a market customer's graph: choosing a tent, walking to
// its queue, queueing, ordering, being served and paying, and walking back;
// with the order and payment arithmetic they use.

#include "game/core/ecs/ObjectComponents.h"

#include "engine/behaviour/Param.h"
#include "engine/behaviour/Task.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {
class SceneObject;
class TaskRegistry;
} // namespace engine

namespace game {

class CurrencyData;
class UiBuildingMarketCapacityView;
class UiCurrencyView;
class UiMarketTradeView;

// Units drawn from [lower, upper); equal or inverted bounds give `lower`.
int32_t DrawOrderUnits(int32_t lower, int32_t upper);
// The draw of one sold currency: bounds minOrder and maxOrder, each capped
// by what is free and by the room left in the payment pile.
int32_t DrawOrderUnits(int32_t minOrder, int32_t maxOrder, int32_t free, int32_t room);

// What a customer pays for `units` at `price` each with multiplier `mult`:
// the product in single precision, rounded half to even; the difference to
// the plain price rides on the last piece and may be negative.
struct PurchasePayment {
    int32_t base = 0;
    int32_t total = 0;
    int32_t bonus = 0;
};
PurchasePayment GetPurchasePayment(float mult, int32_t units, int32_t price);

// Chooses a tent and a queue and takes a slot; retries every frame.
class BotTraderSetTradeTent final : public engine::ActionTaskOf<CcTrader> {
protected:
    void OnUpdate(float dt) override;
};

// Walks to the customer's slot, taking one first when it has none.
class BotPurchaseMoveToTradePoint final : public engine::ActionTaskOf<CcTrader> {
public:
    static constexpr float DistanceLimit = 0.1f;

protected:
    void OnStart() override;
    void OnUpdate(float dt) override;
};

// Moves up the queue; at its head orders, waits to be served and pays.
class BotPurchase final : public engine::ActionTaskOf<CcTrader> {
public:
    static constexpr float DistanceLimit = 0.1f;

    engine::Param<engine::SceneObject *> BotVariableTarget;

protected:
    void OnStart() override;
    void OnUpdate(float dt) override;

private:
    void CheckPlaceInLine(float dt);
    void PurchaseProcess(float dt);
    // The order, or false when nothing can be ordered now.
    bool GetAvailableOrder(bool &hasAvailableResourcesForTrade);
    bool HasAvailableResourcesForTrade() const;
    int32_t GetReservedCountWithoutCurrentTrader(const UiCurrencyView &counter) const;
    // Fill minus every unit in service.
    int32_t GetAvailableResourceByCurrencyData(const CurrencyData &currency) const;
    UiCurrencyView *CounterOf(const std::string &currencyId) const;
    void Reserved();
    void ReservedInPurchaseProcess();
    void UnReserved();
    float GetPurchaseDuration(bool &hasActive) const;
    void PurchaseProcessStart();
    // Payment pieces need a free slot each; false while the pile lacks them.
    bool HasRoomForPayment() const;
    void DropCurrency();
    void OnPaymentLanded();
    void PurchaseProcessComplete();
    void ShowProgress(bool isShow);
    int32_t TentLevel() const;

    float _purchaseProgress = 0.0f;
    UiBuildingMarketCapacityView *_uiBuildingMarketCapacityView = nullptr;
    UiMarketTradeView *_uiMarketTradeView = nullptr;
    bool _hasPurchaseProcessStart = false;
    bool _isPaying = false;
    float _accumulatedTime = 0.0f;
    const CurrencyData *_orderCurrency = nullptr; // none while no order is held
    int32_t _orderUnits = 0;
    std::map<std::string, int32_t> _availableOrderCache;
    // Expires with the task, so a late landing finds nothing to complete.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Frees the slot at once and walks back to the spawn point.
class BotPurchaseMoveToSpawnPoint final : public engine::ActionTaskOf<CcTrader> {
public:
    static constexpr float DistanceLimit = 0.1f;

protected:
    void OnStart() override;
    void OnUpdate(float dt) override;

private:
    engine::ObjectRef<engine::Transform> _spawnPoint;
};

// The customer and seller tasks.
void RegisterTradeBotTasks(engine::TaskRegistry &tasks);

} // namespace game
