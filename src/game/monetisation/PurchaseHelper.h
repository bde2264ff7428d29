#pragma once
// Placeholder: retries store initialisation on the main level. Its owner replaces it.

#include "engine/di/Hooks.h"

namespace game {

class PurchaseHelper final : public engine::IInitializable, public engine::IDisposable {
public:
    void Initialize() override {}
    void Dispose() override {}
};

} // namespace game
