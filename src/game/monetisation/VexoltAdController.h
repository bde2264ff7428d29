#pragma once
// Placeholder: the ad service. Its owner replaces it.

#include "engine/di/Hooks.h"
#include "game/monetisation/IAdController.h"

namespace game {

class VexoltAdController final : public IAdController, public engine::IInitializable, public engine::IDisposable {
public:
    void Initialize() override {}
    void Dispose() override {}
};

} // namespace game
