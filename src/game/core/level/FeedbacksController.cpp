/*
 * Turns SignalPlayFeedback into a call of PlayFeedback from Initialize until Dispose; direct
 * callers of PlayFeedback need neither.
 */
#include "game/core/level/FeedbacksController.h"

#include "game/core/level/PoolController.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/camera/FeedbackPlayer.h"
#include "engine/signals/SignalBus.h"

namespace game {

FeedbacksController::FeedbacksController(engine::SignalBus &signalBus, PoolController &poolController)
    : _signalBus(signalBus), _poolController(poolController) {}

FeedbacksController::~FeedbacksController() {
    // The subscribed callback captures this, so it has to end before the object does.
    Dispose();
}

void FeedbacksController::Initialize() {
    _disposable.Add(_signalBus.GetStream<SignalPlayFeedback>().Subscribe(
        [this](const SignalPlayFeedback &signal) { PlayFeedback(signal.Feedback); }));
}

void FeedbacksController::Dispose() {
    _disposable.Dispose();
}

void FeedbacksController::PlayFeedback(const engine::FeedbackPlayer *feedback) {
    if (feedback == nullptr)
        return;
    // SpawnPool arranges the copy's destruction, so no pointer to it is kept here; when no copy
    // could be made, nothing plays.
    if (engine::FeedbackPlayer *copy = _poolController.SpawnPool(feedback, kFeedbackLifetime))
        copy->PlayFeedbacks();
}

} // namespace game
