/*
 * Inert implementations of the two interfaces a mission works with: each request is answered at
 * once with null, zero, false or a default value, and neither class keeps state, so one instance
 * can serve many missions.
 */
#pragma once
// What a running mission is made with when a test reads only its row: no
// markers and no camera visits.

#include "game/buildings/upgrades/ICameraHighlightController.h"
#include "game/guidance/missions/ITargetIndicatorsController.h"

namespace missions_test {

class NoMarkers final : public game::ITargetIndicatorsController {
public:
    game::TargetIndicatorView *CreateIndicator(engine::Transform &) override { return nullptr; }
    game::TargetIndicatorUnlockView *CreateIndicatorCommon(engine::Transform &) override { return nullptr; }
    game::TargetIndicatorBase *CreateIndicatorByArrowType(game::MissionArrowType, engine::Transform &) override {
        return nullptr;
    }
};

class NoCameraVisits final : public game::ICameraHighlightController {
public:
    int32_t BuildingsQueueCount() const override { return 0; }
    bool HasMoveProcess() const override { return false; }
    // The callback is dropped, not run, so a mission that continues only on the camera's arrival
    // stays where it is.
    void AddInQueue(game::BuildingView &, ArrivalAction, std::function<void()>) override {}
    void MoveCameraToMainPlayer(std::function<void()>) override {}
    // The tween is default-constructed, and the callback is dropped here as well.
    engine::Tween MoveCameraToTarget(engine::Transform &, std::function<void()>) override { return {}; }
    void SpawnVfxUpgradeAvailable(game::GameEntity &) override {}
    void InputPlayerBlocked(bool) override {}
};

} // namespace missions_test
