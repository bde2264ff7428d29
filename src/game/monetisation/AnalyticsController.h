#pragma once
// Turns each analytics event it knows into the SDK's tracking calls and
// drops every other one; nothing is tracked while the SDK is switched off
// in the settings. Lives in the application scope, so it hears every level.

#include "game/monetisation/IAnalyticsController.h"

#include "engine/di/Hooks.h"
#include "engine/reactive/CompositeDisposable.h"

namespace engine {
class SignalBus;
} // namespace engine

namespace game {

class GameConfig;
class ISceneController;

class AnalyticsController final : public IAnalyticsController,
                                  public engine::IInitializable,
                                  public engine::IDisposable {
public:
    AnalyticsController(engine::SignalBus &signalBus, GameConfig &gameConfig, ISceneController &sceneController);
    ~AnalyticsController() override;

    void Initialize() override;
    void Dispose() override;

    // A parameter the event lacks, or of the wrong kind, is logged once with
    // the event and the key, and the event is not tracked; nothing throws
    // back into the sender.
    void SendCustomEvent(const SignalAnalyticsCustomSend &signal) override;

private:
    engine::SignalBus &_signalBus;
    GameConfig &_gameConfig;
    ISceneController &_sceneController;
    engine::CompositeDisposable _disposable;
};

} // namespace game
