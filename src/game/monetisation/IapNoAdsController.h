#pragma once
// Placeholder: the no-ads offer. Its owner replaces it.

#include "engine/di/Hooks.h"
#include "game/monetisation/IIapNoAdsController.h"

namespace game {

class IapNoAdsController final : public IIapNoAdsController, public engine::IInitializable, public engine::IDisposable {
public:
    void Initialize() override {}
    void Dispose() override {}
};

} // namespace game
