/*
 * Passes setup, visibility and camera on to the screen-edge indicators found on the marker's
 * object and below it. The indicators are looked up again on each call and no list is kept.
 */
#include "game/guidance/missions/TargetIndicatorBase.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ScreenEdgeIndicator.h"

namespace game {

void TargetIndicatorBase::Init(engine::ScreenEdgeIndicatorRenderer &indicatorRenderer) {
    // Inactive indicators are included, so one that is switched on later already has its renderer.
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

// Removes the marker's whole scene object, not just this component. The object's own scene manager
// does it when there is one, and a null marker is ignored.
void TargetIndicatorBase::DestroyObject(TargetIndicatorBase *indicator) {
    if (indicator == nullptr)
        return;
    engine::SceneObject &object = indicator->GameObject();
    if (engine::SceneManager *manager = object.Manager())
        manager->Destroy(object);
    else
        engine::Destroy(object);
}

} // namespace game
