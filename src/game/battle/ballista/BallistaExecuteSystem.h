#pragma once
// The cooldown canvas over each built ballista, every frame: free or paid
// part, the remaining time, the payment icons, and the experience view
// turned to the camera. Hidden while a salvo runs.

#include "game/core/ecs/GameEntity.h"

#include "engine/di/Hooks.h"
#include "engine/ecs/Group.h"
#include "engine/ecs/Systems.h"
#include "engine/reactive/CompositeDisposable.h"

#include <string>
#include <vector>

namespace game {

class GameContext;
class IAdController;
class IBallistaAddedReactiveSystem;
class ICameraProvider;
class ICurrencyController;

class BallistaExecuteSystem final : public engine::IExecuteSystem,
                                    public engine::IInitializable,
                                    public engine::IDisposable {
public:
    static constexpr const char *AdPlacement = "ad_rewarded_ballista_refresh";

    BallistaExecuteSystem(GameContext &context, IBallistaAddedReactiveSystem &ballistaAddedReactiveSystem,
                          ICameraProvider &cameraProvider, ICurrencyController &currencyController,
                          IAdController &adController);

    void Initialize() override;
    void Dispose() override;
    void Execute() override;

private:
    void UpdateCanvas(GameEntity &entity);
    void ShowCanvases(bool isOn);

    engine::Group<GameEntity> &_group;
    IBallistaAddedReactiveSystem &_ballistaAddedReactiveSystem;
    ICameraProvider &_cameraProvider;
    ICurrencyController &_currencyController;
    IAdController &_adController;
    std::vector<GameEntity *> _buffer; // reused every frame
    std::string _cooldownText;         // reused every frame
    // The rewarded offer's "show" went out since the last completed salvo.
    bool _hasSendCustomCtr = false;
    engine::CompositeDisposable _disposable;
};

} // namespace game
