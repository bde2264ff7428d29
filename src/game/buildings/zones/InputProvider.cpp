/*
 * Turns the joystick's axes into move vectors and runs a countdown while they stay near zero.
 * Initialize gives the joystick and its canvas the main camera; Tick then starts or stops the
 * countdown, which fires an interstitial signal when it runs out. The presence of
 * _eventInactivityTween is the state that Tick, the completion callback and Dispose share. The
 * move block is only stored here; the axes do not heed it.
 */
#include "game/buildings/zones/InputProvider.h"

#include "game/config/tables/AdConfig.h"
#include "game/core/providers/ICameraProvider.h"
#include "game/core/signals/AppSignals.h"

#include "engine/camera/Camera.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"

namespace game {
namespace {

constexpr const char *kOwner = "InputProvider";
constexpr float kDefaultInactivityTime = 90.0f;

} // namespace

InputProvider::InputProvider(engine::SignalBus &signalBus, engine::Joystick *joystick, ICameraProvider &cameraProvider,
                             AdConfig *adConfig, engine::TweenRunner &tweens)
    : _cameraProvider(cameraProvider), _adConfig(adConfig), _signalBus(signalBus), _joystick(joystick),
      _tweens(tweens) {
    if (_joystick == nullptr)
        engine::Log::Error(kOwner, "no joystick in the level; the leader gets no input");
    if (_adConfig == nullptr)
        engine::Log::Error(kOwner, "no ad settings; the idle countdown runs for 90 seconds");
}

void InputProvider::Initialize() {
    // A missing joystick leaves nothing to wire. The axes then read 0, so every Tick counts as
    // idle.
    if (_joystick == nullptr)
        return;
    engine::Camera *camera = _cameraProvider.MainCamera();
    engine::SceneObject *cameraObject = camera != nullptr ? &camera->GameObject() : nullptr;
    if (engine::Canvas *canvas = _joystick->GetComponentInParent<engine::Canvas>(true)) {
        canvas->worldCamera = cameraObject;
        canvas->planeDistance = kCanvasPlaneDistance;
    }
    _joystick->camera = cameraObject;
}

float InputProvider::Horizontal() const {
    return _joystick != nullptr ? _joystick->Horizontal() : 0.0f;
}

float InputProvider::Vertical() const {
    return _joystick != nullptr ? _joystick->Vertical() : 0.0f;
}

glm::vec3 InputProvider::InputVector() const {
    return {Horizontal(), 0.0f, Vertical()};
}

glm::vec3 InputProvider::InputCameraVector() const {
    glm::vec3 vector = InputVector();
    // Turning comes before flattening. With a camera pitched 45 degrees down, a full forward push
    // (0, 0, 1) becomes about (0, -0.71, 0.71) and then (0, 0, 0.71), so the result is shorter
    // than the input.
    if (engine::Camera *camera = _cameraProvider.MainCamera())
        vector = camera->GetTransform().TransformDirection(vector);
    vector.y = 0.0f;
    return vector;
}

void InputProvider::ShowInput(bool value) {
    if (_joystick == nullptr)
        return;
    // Released before its parent is hidden, so a finger still down leaves no axis value behind.
    _joystick->OnPointerUp(engine::PointerEventData{});
    if (engine::Transform *parent = _joystick->GetTransform().Parent())
        parent->GameObject().SetActive(value);
}

void InputProvider::Tick() {
    const glm::vec3 vector = InputVector();
    // Compares squared lengths: 1e-10 stands for a length of 0.00001, so tiny noise around zero
    // still counts as idle.
    const bool isIdle = glm::dot(vector, vector) < kIdleSquaredLength;
    if (isIdle && !_eventInactivityTween)
        StartCountdown();
    else if (!isIdle && _eventInactivityTween)
        StopCountdown();
}

void InputProvider::Dispose() {
    StopCountdown();
}

float InputProvider::InactivityTime() const {
    return _adConfig != nullptr ? _adConfig->AdEventInactivityTime() : kDefaultInactivityTime;
}

void InputProvider::StartCountdown() {
    const float duration = InactivityTime();
    _progressInactivity = duration;
    // Linear from duration to 0 over duration seconds, so the value is the time left: 30 seconds
    // into 90 it reads 60.
    _eventInactivityTween = _tweens.Float(duration, 0.0f, duration, [this](float left) { _progressInactivity = left; })
                                .SetEase(engine::Ease::Linear)
                                .OnComplete([this] {
                                    _signalBus.Fire(SignalShowInterstitial{kPlacementInactivity});
                                    // Clearing the handle lets the next idle Tick start a new
                                    // countdown, which makes the request repeat.
                                    _eventInactivityTween.reset();
                                });
}

void InputProvider::StopCountdown() {
    // Killed before the handle is dropped: a tween left running would still call back into this
    // object and fire the signal.
    if (_eventInactivityTween)
        _eventInactivityTween->Kill();
    _eventInactivityTween.reset();
}

} // namespace game
