#pragma once
// Placeholder: runs a building upgrade when its zone is paid. Its owner
// replaces it. Until then (temporary) it answers SignalStartBuildingUpgrade
// by raising the building's level at once, so no payment is lost.

#include "engine/di/Hooks.h"
#include "engine/reactive/CompositeDisposable.h"
#include "game/buildings/IUpgradeBuildingController.h"

namespace engine {
class SignalBus;
}

namespace game {

class UpgradeBuildingController final : public IUpgradeBuildingController,
                                        public engine::IInitializable,
                                        public engine::IDisposable {
public:
    explicit UpgradeBuildingController(engine::SignalBus *signalBus = nullptr) : _signalBus(signalBus) {}

    void ShowUpgradeFx(GameEntity &, std::function<void()> complete) override {
        if (complete)
            complete();
    }
    void Initialize() override;
    void Dispose() override { _disposable.Clear(); }

private:
    engine::SignalBus *_signalBus;
    engine::CompositeDisposable _disposable;
};

} // namespace game
