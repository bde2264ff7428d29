/*
 * Drives a camera target object that the chosen virtual camera follows. SetSceneData has to come
 * first, since presets are picked from the level's camera list. From then on Tick copies the
 * leader's position to the target, unless following is blocked or a scripted move is running.
 * Moves animate the target, while zooms animate the camera's field of view around the value read
 * when the preset was chosen. Tweens are tagged with `this`, which lets Dispose end them together.
 */
#include "game/core/level/TargetCameraController.h"

#include "game/characters/registry/ICharactersController.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/scenes/SceneLoadedDto.h"
#include "game/guidance/missions/ITargetCameraFactory.h"
#include "game/guidance/missions/TargetCameraView.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr const char *kOwner = "TargetCameraController";

} // namespace

TargetCameraController::TargetCameraController(ICharactersController &charactersController,
                                               ITargetCameraFactory &targetCameraFactory, GameConfig &gameConfig,
                                               engine::TweenRunner &tweens, engine::Scheduler &scheduler)
    : _charactersController(charactersController), _targetCameraFactory(targetCameraFactory), _gameConfig(gameConfig),
      _tweens(tweens), _scheduler(scheduler) {}

TargetCameraController::~TargetCameraController() {
    Dispose();
}

// Keeps a pointer to the scene data, which must stay alive as long as presets can be chosen. The
// pointer and the target are set before the preset because SetCameraPreset returns at once without
// the data and hands the target's transform to the camera.
void TargetCameraController::SetSceneData(SceneLoadedDto &sceneData) {
    _sceneData = &sceneData;
    if (!_targetCameraView)
        _targetCameraView = _targetCameraFactory.Create();
    SetCameraPreset(_gameConfig.CameraPreset());
}

// Presets count from 1 and are clamped to the list. With three cameras, `last` is 2: value 1 gives
// index 0, value 0 gives -1 and so 0, and value 5 gives 4 and so 2. All cameras are switched off
// first, which leaves the chosen one as the only one of the list switched on here.
void TargetCameraController::SetCameraPreset(int value) {
    if (_sceneData == nullptr)
        return;
    const auto &cameras = _sceneData->VirtualCameras;
    for (const auto &camera : cameras) {
        if (camera)
            camera->GameObject().SetActive(false);
    }
    if (cameras.empty()) {
        engine::Log::Error(kOwner, "the level has no virtual camera; none is chosen");
        _virtualCamera = nullptr;
        return;
    }
    const int last = static_cast<int>(cameras.size()) - 1;
    // Computed in 64 bits so INT_MIN - 1 cannot overflow.
    const int64_t index = std::clamp<int64_t>(static_cast<int64_t>(value) - 1, 0, last);
    _virtualCamera = cameras[static_cast<size_t>(index)];
    engine::VirtualCamera *camera = _virtualCamera.Get();
    if (camera == nullptr) {
        engine::Log::Error(kOwner, "the chosen virtual camera is gone");
        return;
    }
    camera->GameObject().SetActive(true);
    camera->SetFollow(_targetCameraView ? &_targetCameraView->GetTransform() : nullptr);
    // CameraOut, CameraIn and SetCameraInFov compute from this base and not from the current field
    // of view, so repeated zooms do not add up.
    _startFieldOfView = camera->FieldOfView();
}

// Once a scripted move has ended, the next tick puts the target back on the leader. A caller that
// wants it to stay away must block following.
void TargetCameraController::Tick() {
    if (_blockFollowToLeader || _moveTween.IsActive() || !_targetCameraView)
        return;
    if (_charactersController.PlayerMain() == nullptr)
        return;
    engine::Transform *leader = _charactersController.PlayerMainTransform();
    if (leader == nullptr)
        return;
    _targetCameraView->GetTransform().SetPosition(leader->Position());
}

// Turns speed into a duration: 10 units at speed 4 take 2.5. The negated comparison also catches
// NaN, and zero, negative or infinite speeds take the same path, where the target jumps,
// `complete` runs before the return and the returned tween is empty.
engine::Tween TargetCameraController::MoveToBySpeed(const glm::vec3 &position, float speed,
                                                    std::function<void()> complete) {
    if (!(speed > 0.0f) || !std::isfinite(speed)) {
        engine::Log::ErrorF(kOwner, "MoveToBySpeed with speed {0}: the target is put there at once", speed);
        _moveTween.Kill(false);
        if (_targetCameraView)
            _targetCameraView->GetTransform().SetPosition(position);
        if (complete)
            complete();
        return {};
    }
    // Without a target the distance is zero, and StartMove then logs the case and still calls
    // `complete`.
    const glm::vec3 from = _targetCameraView ? _targetCameraView->GetTransform().Position() : position;
    return StartMove(position, glm::distance(from, position) / speed, std::move(complete));
}

engine::Tween TargetCameraController::MoveToByDuration(const glm::vec3 &position, float duration,
                                                       std::function<void()> complete) {
    return StartMove(position, duration, std::move(complete));
}

engine::Tween TargetCameraController::StartMove(const glm::vec3 &position, float duration,
                                                std::function<void()> complete) {
    // Ends the previous move first, so two tweens never pull the target in different directions.
    _moveTween.Kill(false);
    if (!_targetCameraView) {
        engine::Log::Error(kOwner, "no camera target to move");
        if (complete)
            complete();
        return {};
    }
    _moveTween = engine::MoveTo(_tweens, _targetCameraView->GetTransform(), position, duration);
    // The handle is cleared before `complete` runs because that callback may start another move;
    // clearing it afterwards would drop the new handle and let Tick pull the target to the leader.
    _moveTween.SetEase(engine::Ease::Linear).SetTarget(this).OnComplete([this, complete = std::move(complete)] {
        _moveTween = {};
        if (complete)
            complete();
    });
    return _moveTween;
}

// Jumps the target with the camera's damping at zero for the moment, so the camera does not glide
// after it. A further jump pushes the restore back to the frame after the latest one. The target
// is moved even when no camera is chosen.
void TargetCameraController::SetPositionTo(const glm::vec3 &position) {
    if (engine::VirtualCamera *camera = _virtualCamera.Get()) {
        if (!_restoreDamping.IsActive())
            _savedDamping = camera->Damping();
        camera->SetDamping(glm::vec3(0.0f));
        _restoreDamping.Cancel();
        _restoreDamping = _scheduler.NextFrame([this] {
            if (engine::VirtualCamera *restored = _virtualCamera.Get())
                restored->SetDamping(_savedDamping);
        });
    }
    if (_targetCameraView)
        _targetCameraView->GetTransform().SetPosition(position);
}

// Starts at the base field of view whatever the current one is: base 60 with an increment of 15
// runs from 60 to 75. CameraIn runs the same range backwards.
void TargetCameraController::CameraOut(std::function<void()> complete) {
    const float wide = _startFieldOfView + _gameConfig.CameraIncrementFov();
    Zoom(_startFieldOfView, wide, _gameConfig.CameraOutDuration(), std::move(complete));
}

void TargetCameraController::CameraIn(std::function<void()> complete) {
    const float wide = _startFieldOfView + _gameConfig.CameraIncrementFov();
    Zoom(wide, _startFieldOfView, _gameConfig.CameraInDuration(), std::move(complete));
}

// Sets the wide end of the range at once, the value CameraIn starts from.
void TargetCameraController::SetCameraInFov() {
    if (engine::VirtualCamera *camera = _virtualCamera.Get()) {
        camera->SetFieldOfView(_startFieldOfView + _gameConfig.CameraIncrementFov());
    }
}

// Works on its own reference to the camera, so a preset change does not redirect a running zoom,
// and a camera that disappears is skipped.
engine::Tween TargetCameraController::Zoom(float from, float to, float duration, std::function<void()> complete) {
    if (!_virtualCamera) {
        // Nothing to zoom; the presentation waiting for the end goes on.
        if (complete)
            complete();
        return {};
    }
    engine::ObjectRef<engine::VirtualCamera> camera = _virtualCamera;
    engine::Tween zoom = _tweens.Float(from, to, duration, [camera](float fieldOfView) {
        if (camera)
            camera->SetFieldOfView(fieldOfView);
    });
    zoom.SetEase(engine::Ease::Linear).SetTarget(this);
    if (complete)
        zoom.OnComplete(std::move(complete));
    return zoom;
}

void TargetCameraController::Dispose() {
    // Reaches the zooms too, whose tweens are not stored in any member.
    _tweens.KillAll(this, false);
    _moveTween = {};
    _restoreDamping.Cancel();
}

} // namespace game
