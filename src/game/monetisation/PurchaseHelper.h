#pragma once
// Retries the store's start on the main level every ReinitDuration seconds
// of game time until it has succeeded.

#include "engine/di/Hooks.h"
#include "engine/kernel/Scheduler.h"

namespace game {

class IPurchaseController;
class ISceneController;

class PurchaseHelper final : public engine::IInitializable, public engine::IDisposable {
public:
    static constexpr double ReinitDuration = 5.0;

    PurchaseHelper(ISceneController &sceneController, IPurchaseController &purchaseController,
                   engine::Scheduler &scheduler);
    ~PurchaseHelper() override;

    void Initialize() override;
    void Dispose() override;

private:
    void StartRetries();

    ISceneController &_sceneController;
    IPurchaseController &_purchaseController;
    engine::Scheduler &_scheduler;
    engine::CallHandle _firstCheck;
    engine::CallHandle _retries;
};

} // namespace game
