#include "game/guidance/missions/TargetIndicatorBase.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/ScreenEdgeIndicator.h"

namespace game {

void TargetIndicatorBase::Init(engine::ScreenEdgeIndicatorRenderer &indicatorRenderer) {
    for (engine::ScreenEdgeIndicator *indicator :
         GameObject().GetComponentsInChildren<engine::ScreenEdgeIndicator>(true))
        indicator->Init(indicatorRenderer);
}

void TargetIndicatorBase::Show(bool value) {
    for (engine::ScreenEdgeIndicator *indicator :
         GameObject().GetComponentsInChildren<engine::ScreenEdgeIndicator>(true))
        indicator->Show(value);
}

void TargetIndicatorBase::SetCamera(const engine::IPointerCamera *camera) {
    for (engine::ScreenEdgeIndicator *indicator :
         GameObject().GetComponentsInChildren<engine::ScreenEdgeIndicator>(true))
        indicator->SetCamera(camera);
}

} // namespace game
