/*
 * Keeps at most one target marker for a step: SetIndicators must have supplied the controller
 * before CreateIndicator can work, and completion destroys the marker.
 */
#include "game/guidance/tutorial/TsIndicatorStep.h"

#include "game/guidance/missions/ITargetIndicatorsController.h"
#include "game/guidance/missions/TargetIndicatorView.h"

namespace game {

bool TsIndicatorStep::HasIndicator() const {
    return Indicator() != nullptr;
}

TargetIndicatorView *TsIndicatorStep::Indicator() const {
    return _indicator.Get();
}

void TsIndicatorStep::CreateIndicator(engine::Transform &root) {
    if (Indicator() != nullptr || _targetIndicatorsController == nullptr)
        return;
    _indicator = _targetIndicatorsController->CreateIndicator(root);
}

void TsIndicatorStep::DestroyIndicator() {
    // The reference is cleared before the destroy call, so HasIndicator is already false while
    // that runs.
    TargetIndicatorView *indicator = _indicator.Get();
    _indicator = nullptr;
    TargetIndicatorBase::DestroyObject(indicator);
}

} // namespace game
