#pragma once
// Plays feedback effects on request: every SignalPlayFeedback plays a copy
// of the given player at the top of the scene, destroyed two seconds later.

#include "engine/di/Hooks.h"
#include "engine/reactive/CompositeDisposable.h"

namespace engine {
class FeedbackPlayer;
class SignalBus;
} // namespace engine

namespace game {

class PoolController;

class FeedbacksController final : public engine::IInitializable, public engine::IDisposable {
public:
    static constexpr float kFeedbackLifetime = 2.0f;

    FeedbacksController(engine::SignalBus &signalBus, PoolController &poolController);
    ~FeedbacksController() override;

    void Initialize() override;
    void Dispose() override;

    // A missing player does nothing.
    void PlayFeedback(const engine::FeedbackPlayer *feedback);

private:
    engine::SignalBus &_signalBus;
    PoolController &_poolController;
    engine::CompositeDisposable _disposable;
};

} // namespace game
