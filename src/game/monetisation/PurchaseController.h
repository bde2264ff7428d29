#pragma once
// Placeholder: in-app purchases. Its owner replaces it.

#include "engine/di/Hooks.h"
#include "game/monetisation/IPurchaseController.h"
#include "game/monetisation/IStorePurchaseListener.h"

namespace game {

class PurchaseController final : public IPurchaseController,
                                 public IStorePurchaseListener,
                                 public engine::IInitializable,
                                 public engine::IDisposable {
public:
    void Initialize() override {}
    void Dispose() override {}
};

} // namespace game
