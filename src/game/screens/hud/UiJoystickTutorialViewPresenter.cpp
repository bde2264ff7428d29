/*
 * Queues the callbacks of those who ask for the overlay, polls the input on every update, and at
 * the first movement hides the overlay and runs the queue. A tutorial level enters by the same
 * path with an empty callback. SetSceneData has to come before the level-prepared signal, because
 * the scene's configuration decides whether that path is taken.
 */
#include "game/screens/hud/UiJoystickTutorialViewPresenter.h"

#include "game/buildings/zones/IInputProvider.h"
#include "game/core/scenes/LevelSceneConfig.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

#include <utility>

namespace game {
namespace {

// Below this squared length the stick counts as at rest.
constexpr float kRestSquared = 1e-10f;

} // namespace

UiJoystickTutorialViewPresenter::UiJoystickTutorialViewPresenter(IInputProvider *inputProvider,
                                                                 engine::Scheduler &scheduler)
    : _inputProvider(inputProvider), _scheduler(scheduler) {}

void UiJoystickTutorialViewPresenter::Initialize() {
    UiPresenter::Initialize();
    Hide();
    Disposables.Add(_signalBus->GetStream<SignalLevelPrepareComplete>().Subscribe([this] { LevelPrepareComplete(); }));
}

void UiJoystickTutorialViewPresenter::Dispose() {
    _updateDisposable.Cancel();
    // Callbacks still waiting are dropped without being called.
    _waiting.clear();
    UiPresenter::Dispose();
}

void UiJoystickTutorialViewPresenter::LevelPrepareComplete() {
    if (_sceneData.LevelSceneConfig != nullptr && _sceneData.LevelSceneConfig->IsTutorialScene())
        ActivateScreenHelp({});
}

void UiJoystickTutorialViewPresenter::ActivateScreenHelp(std::function<void()> complete) {
    // Empty callbacks are queued too and skipped when the queue is answered.
    _waiting.push_back(std::move(complete));
    UiJoystickTutorialView *view = View();
    if (view != nullptr && view->text.Get() != nullptr)
        view->text->GetTransform().SetLocalScale(glm::vec3(1.0f));
    ShowWithAnimation({});
    // One watcher answers every caller; a second one would hide the overlay twice.
    if (!_updateDisposable.IsActive())
        _updateDisposable = _scheduler.EveryUpdate([this] { CheckInput(); });
}

void UiJoystickTutorialViewPresenter::CheckInput() {
    if (_inputProvider == nullptr)
        return;
    const glm::vec3 input = _inputProvider->InputVector();
    // Comparing squared lengths avoids a square root: an input of length 0.001 gives 0.000001,
    // well above the limit, so it counts as movement.
    if (glm::dot(input, input) < kRestSquared)
        return;
    // Cancelling comes before the callbacks, so that a callback calling ActivateScreenHelp finds
    // no active watcher and starts a fresh one.
    _updateDisposable.Cancel();
    HideWithAnimation({});
    // A callback may ask for the overlay again: it then waits for a new input.
    std::vector<std::function<void()>> answered;
    // The swap leaves the queue empty, so new requests made during the loop neither disturb the
    // iteration nor get answered by this input.
    answered.swap(_waiting);
    for (auto &complete : answered) {
        if (complete)
            complete();
    }
}

void UiJoystickTutorialViewPresenter::ShowWithAnimation(std::function<void()> complete) {
    if (UiJoystickTutorialView *view = View())
        view->ShowAnimation(this, std::move(complete));
    else if (complete)
        complete();
}

void UiJoystickTutorialViewPresenter::HideWithAnimation(std::function<void()> complete) {
    if (UiJoystickTutorialView *view = View())
        view->HideAnimation(this, std::move(complete));
    else if (complete)
        complete();
}

} // namespace game
