#pragma once
// Owns the level's camera target: picks the virtual camera by preset, puts
// the target on the leader every frame, and runs the scripted moves and the
// zoom of presentations.

#include "game/core/level/ITargetCameraController.h"
#include "game/core/scenes/ISceneDataLoad.h"

#include "engine/di/Hooks.h"
#include "engine/kernel/Scheduler.h"
#include "engine/scene/ObjectRef.h"

#include <glm/vec3.hpp>

namespace engine {
class TweenRunner;
}

namespace game {

class GameConfig;
class ICharactersController;
class ITargetCameraFactory;

class TargetCameraController final : public ITargetCameraController,
                                     public ISceneDataLoad,
                                     public engine::ITickable,
                                     public engine::IDisposable {
public:
    // `scheduler` is the level scope's; moves and zooms run on `tweens`.
    TargetCameraController(ICharactersController &charactersController, ITargetCameraFactory &targetCameraFactory,
                           GameConfig &gameConfig, engine::TweenRunner &tweens, engine::Scheduler &scheduler);
    ~TargetCameraController() override;

    TargetCameraView *TargetCamera() const override { return _targetCameraView.Get(); }
    engine::VirtualCamera *VirtualCamera() const override { return _virtualCamera.Get(); }
    bool IsBlockFollowToLeader() const override { return _blockFollowToLeader; }

    engine::Tween MoveToBySpeed(const glm::vec3 &position, float speed, std::function<void()> complete = {}) override;
    engine::Tween MoveToByDuration(const glm::vec3 &position, float duration,
                                   std::function<void()> complete = {}) override;
    void SetPositionTo(const glm::vec3 &position) override;
    void BlockFollowToLeader(bool value) override { _blockFollowToLeader = value; }
    void SetCameraPreset(int value) override;

    void CameraOut(std::function<void()> complete = {}) override;
    void CameraIn(std::function<void()> complete = {}) override;
    void SetCameraInFov() override;

    // Creates the target once, then applies the configured preset.
    void SetSceneData(SceneLoadedDto &sceneData) override;
    // Following the leader.
    void Tick() override;
    // Ends the running move and zooms without their completions and cancels
    // the damping restore.
    void Dispose() override;

private:
    engine::Tween StartMove(const glm::vec3 &position, float duration, std::function<void()> complete);
    engine::Tween Zoom(float from, float to, float duration, std::function<void()> complete);

    engine::ObjectRef<TargetCameraView> _targetCameraView;
    ICharactersController &_charactersController;
    ITargetCameraFactory &_targetCameraFactory;
    GameConfig &_gameConfig;
    engine::TweenRunner &_tweens;
    engine::Scheduler &_scheduler;
    engine::ObjectRef<engine::VirtualCamera> _virtualCamera;
    engine::Tween _moveTween;
    bool _blockFollowToLeader = false;
    SceneLoadedDto *_sceneData = nullptr;
    float _startFieldOfView = 0.0f;
    // The damping to restore, taken when no restore was pending, so two jumps
    // in one frame do not keep the zero.
    glm::vec3 _savedDamping{0.0f};
    engine::CallHandle _restoreDamping;
};

} // namespace game
