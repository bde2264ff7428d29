#pragma once
// Input that never moves: for tools and tests that only need the joystick
// shown or hidden.

#include "game/buildings/zones/IInputProvider.h"

namespace game {

class NullInputProvider : public IInputProvider {
public:
    float Horizontal() const override { return 0.0f; }
    float Vertical() const override { return 0.0f; }
    glm::vec3 InputVector() const override { return glm::vec3(0.0f); }
    glm::vec3 InputCameraVector() const override { return glm::vec3(0.0f); }
    void ShowInput(bool) override {}
    bool IsMoveBlocked() const override { return _isMoveBlocked; }
    void SetMoveBlocked(bool value) override { _isMoveBlocked = value; }
    std::optional<engine::Tween> EventInactivityTween() const override { return std::nullopt; }
    float ProgressInactivity() const override { return 0.0f; }

private:
    bool _isMoveBlocked = false;
};

} // namespace game
