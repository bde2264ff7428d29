#pragma once
// What the missions card is tested with: a mission whose caption and
// progress a test sets, each change reported as the kinds report theirs, and
// a target camera of which only following the leader matters.

#include "game/core/level/ITargetCameraController.h"
#include "game/guidance/missions/Mission.h"

#include "engine/tween/Tween.h"

#include <functional>
#include <string>

namespace engine {
class Transform;
}

namespace screens_test {

class FollowCamera final : public game::ITargetCameraController {
public:
    bool blocked = false;
    game::TargetCameraView *TargetCamera() const override { return nullptr; }
    engine::VirtualCamera *VirtualCamera() const override { return nullptr; }
    bool IsBlockFollowToLeader() const override { return blocked; }
    engine::Tween MoveToBySpeed(const glm::vec3 &, float, std::function<void()>) override { return {}; }
    engine::Tween MoveToByDuration(const glm::vec3 &, float, std::function<void()>) override { return {}; }
    void SetPositionTo(const glm::vec3 &) override {}
    void BlockFollowToLeader(bool value) override { blocked = value; }
    void SetCameraPreset(int) override {}
    void CameraOut(std::function<void()>) override {}
    void CameraIn(std::function<void()>) override {}
    void SetCameraInFov() override {}
};

class CountMission final : public game::Mission {
public:
    CountMission(game::ITargetIndicatorsController &markers, game::ICameraHighlightController &camera,
                 game::ICurrencyController &currencies)
        : Mission(markers, camera, currencies, nullptr) {}
    std::string GetCaption() const override { return caption; }
    float GetProgressValue() const override { return static_cast<float>(done) / static_cast<float>(required); }
    std::string GetProgressText() const override { return std::to_string(done) + "/" + std::to_string(required); }
    // Asks for its marker at Init, as the kinds do.
    void Init() override {
        if (markerRoot != nullptr)
            CreateIndicator(*markerRoot);
    }
    void Count(int value) {
        done = value;
        UpdateProgress();
    }
    std::string caption = "Build the sawmill";
    int done = 0;
    int required = 5;
    engine::Transform *markerRoot = nullptr;
};

} // namespace screens_test
