#pragma once
// Placeholder: the shop button and window. Its owner replaces it.

#include "engine/di/Hooks.h"
#include "game/monetisation/IShopController.h"

namespace game {

class ShopController final : public IShopController, public engine::IInitializable, public engine::IDisposable {
public:
    void Initialize() override {}
    void Dispose() override {}
};

} // namespace game
