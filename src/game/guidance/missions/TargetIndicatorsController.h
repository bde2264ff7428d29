#pragma once
// Makes target markers from the two templates and binds them to the level's
// indicator renderer. It keeps no list: a marker lives with its object.

#include "game/guidance/missions/ITargetIndicatorsController.h"
#include "game/guidance/missions/TargetIndicatorUnlockView.h"
#include "game/guidance/missions/TargetIndicatorView.h"

#include "engine/scene/ObjectRef.h"

namespace game {

class IndicatorRenderer;

class TargetIndicatorsController final : public ITargetIndicatorsController {
public:
    // Any may be missing (the boot scene binds no templates): markers are then not made.
    TargetIndicatorsController(TargetIndicatorView::Factory *indicatorFactory,
                               TargetIndicatorUnlockView::Factory *indicatorUnlockFactory,
                               IndicatorRenderer *indicatorRenderer);

    TargetIndicatorView *CreateIndicator(engine::Transform &root) override;
    TargetIndicatorUnlockView *CreateIndicatorCommon(engine::Transform &root) override;
    TargetIndicatorBase *CreateIndicatorByArrowType(MissionArrowType arrowType, engine::Transform &root) override;

private:
    template <class T> T *Create(engine::TemplateFactory<T> *factory, engine::Transform &root);

    TargetIndicatorView::Factory *_indicatorFactory;
    TargetIndicatorUnlockView::Factory *_indicatorUnlockFactory;
    engine::ObjectRef<IndicatorRenderer> _indicatorRenderer;
};

} // namespace game
