#pragma once
// Placeholder: runs a building upgrade when its zone is paid. Its owner replaces it.

#include "engine/di/Hooks.h"
#include "game/buildings/IUpgradeBuildingController.h"

namespace game {

class UpgradeBuildingController final : public IUpgradeBuildingController,
                                        public engine::IInitializable,
                                        public engine::IDisposable {
public:
    void ShowUpgradeFx(GameEntity &, std::function<void()> complete) override {
        if (complete)
            complete();
    }
    void Initialize() override {}
    void Dispose() override {}
};

} // namespace game
