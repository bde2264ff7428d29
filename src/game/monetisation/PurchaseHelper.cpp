/*
 * Two timers share the work: a single delayed check only looks whether the store is up, and if not
 * it starts an interval whose ticks call Init until the controller reports success, when the
 * interval cancels itself.
 */
#include "game/monetisation/PurchaseHelper.h"

#include "game/core/scenes/ISceneController.h"
#include "game/monetisation/IPurchaseController.h"

namespace game {

PurchaseHelper::PurchaseHelper(ISceneController &sceneController, IPurchaseController &purchaseController,
                               engine::Scheduler &scheduler)
    : _sceneController(sceneController), _purchaseController(purchaseController), _scheduler(scheduler) {}

PurchaseHelper::~PurchaseHelper() {
    Dispose();
}

void PurchaseHelper::Initialize() {
    // A travel level starts neither timer, so Dispose then cancels handles that were never set.
    if (_sceneController.IsTravelLevel())
        return;
    _firstCheck = _scheduler.Delay(ReinitDuration, engine::TimeKind::Scaled, [this] {
        if (!_purchaseController.IsInitialized())
            StartRetries();
    });
}

void PurchaseHelper::StartRetries() {
    _retries = _scheduler.Interval(ReinitDuration, engine::TimeKind::Scaled, [this] {
        if (_purchaseController.IsInitialized()) {
            _retries.Cancel();
            return;
        }
        // Does nothing while an initialisation is under way.
        _purchaseController.Init();
    });
}

void PurchaseHelper::Dispose() {
    // Both callbacks capture this, so neither timer may outlive the object.
    _firstCheck.Cancel();
    _retries.Cancel();
}

} // namespace game
