#pragma once
// The maker of target markers of either style under a given parent.

#include "game/guidance/missions/MissionArrowType.h"

namespace engine {
class Transform;
}

namespace game {

class TargetIndicatorBase;
class TargetIndicatorUnlockView;
class TargetIndicatorView;

class ITargetIndicatorsController {
public:
    virtual ~ITargetIndicatorsController() = default;

    // Each returns the new marker under `root`, bound to the level's
    // renderer; null (logged) when none could be made.
    virtual TargetIndicatorView *CreateIndicator(engine::Transform &root) = 0;
    virtual TargetIndicatorUnlockView *CreateIndicatorCommon(engine::Transform &root) = 0;
    // Tutorial or Common; any other value is refused with an error line.
    virtual TargetIndicatorBase *CreateIndicatorByArrowType(MissionArrowType arrowType, engine::Transform &root) = 0;
};

} // namespace game
