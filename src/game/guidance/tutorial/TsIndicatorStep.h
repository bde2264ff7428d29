#pragma once
// The part the step kinds share: a tutorial-style target marker made at a
// transform during the set-up and destroyed with the completion.

#include "game/guidance/tutorial/TutorialStep.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class Transform;
}

namespace game {

class ITargetIndicatorsController;
class TargetIndicatorView;

class TsIndicatorStep : public TutorialStep {
public:
    bool HasIndicator() const;

protected:
    void SetIndicators(ITargetIndicatorsController &controller) { _targetIndicatorsController = &controller; }
    // A marker under `root`; nothing when one exists.
    void CreateIndicator(engine::Transform &root);
    void DestroyIndicator();
    void CompleteStep() override { DestroyIndicator(); }
    TargetIndicatorView *Indicator() const;

private:
    engine::ObjectRef<TargetIndicatorView> _indicator;
    ITargetIndicatorsController *_targetIndicatorsController = nullptr;
};

} // namespace game
