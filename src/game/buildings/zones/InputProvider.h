#pragma once
// The level's leader input over the on-screen joystick. It also counts down
// while the stick is left idle and asks for an interstitial when the
// countdown ends, again and again while it stays idle.

#include "game/buildings/zones/IInputProvider.h"

#include "engine/di/Hooks.h"

namespace engine {
class Joystick;
class SignalBus;
class TweenRunner;
} // namespace engine

namespace game {

class AdConfig;
class ICameraProvider;

class InputProvider final : public IInputProvider,
                            public engine::IInitializable,
                            public engine::ITickable,
                            public engine::IDisposable {
public:
    static constexpr const char *kPlacementInactivity = "ad_interstitial_event_inactivity";
    static constexpr float kCanvasPlaneDistance = 5.0f;
    static constexpr float kIdleSquaredLength = 1e-10f;

    // The joystick and the settings may be missing from a broken scene: logged, and the input reads 0.
    InputProvider(engine::SignalBus &signalBus, engine::Joystick *joystick, ICameraProvider &cameraProvider,
                  AdConfig *adConfig, engine::TweenRunner &tweens);

    float Horizontal() const override;
    float Vertical() const override;
    glm::vec3 InputVector() const override;
    glm::vec3 InputCameraVector() const override;
    void ShowInput(bool value) override;
    bool IsMoveBlocked() const override { return _isMoveBlocked; }
    void SetMoveBlocked(bool value) override { _isMoveBlocked = value; }
    std::optional<engine::Tween> EventInactivityTween() const override { return _eventInactivityTween; }
    float ProgressInactivity() const override { return _progressInactivity; }

    void Initialize() override;
    void Tick() override;
    void Dispose() override;

private:
    void StartCountdown();
    void StopCountdown();
    float InactivityTime() const;

    ICameraProvider &_cameraProvider;
    AdConfig *_adConfig;
    bool _isMoveBlocked = false;
    std::optional<engine::Tween> _eventInactivityTween;
    float _progressInactivity = 0.0f;
    engine::SignalBus &_signalBus;
    engine::Joystick *_joystick;
    engine::TweenRunner &_tweens;
};

} // namespace game
