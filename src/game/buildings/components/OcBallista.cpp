/*
 * Keeps the ballista's aiming camera, marker, level view and the boxes its marker may move in.
 * Creation fills the boxes and switches camera, marker and view off. Init then hands the component
 * to its entity.
 */
#include "game/buildings/components/OcBallista.h"

#include "game/core/ecs/GameEntity.h"
#include "game/ui_framework/ILocalizationSetter.h"

#include "engine/di/Scope.h"

namespace game {
namespace {

void SwitchOff(engine::Component *component) {
    if (component != nullptr && component->HasGameObject())
        component->GameObject().SetActive(false);
}

} // namespace

void OcBallista::Inject(engine::Scope &container) {
    container.Inject(*this);
}

void OcBallista::Construct(engine::Scope &, ILocalizationSetter *localizationSetter) {
    if (localizationSetter != nullptr && uiBallistaLevelView.Get() != nullptr)
        localizationSetter->InitLocalizable(uiBallistaLevelView.Get());
}

// Old boxes go first, so a call replaces the set; positions and scales are copied and do not
// follow a zone that moves later.
void OcBallista::SwitchTargetIndicatorMoveZones(const std::vector<engine::ObjectRef<engine::Transform>> &zones) {
    targetBounds.clear();
    for (const engine::ObjectRef<engine::Transform> &zone : zones) {
        if (const engine::Transform *found = zone.Get())
            targetBounds.push_back({found->Position(), found->LocalScale()});
    }
}

void OcBallista::SetCamera(engine::VirtualCamera *aimCamera) {
    camera = aimCamera;
    if (aimCamera != nullptr)
        StartCameraFrequencyGain = aimCamera->NoiseFrequencyGain();
}

// Needs an earlier SetCamera: without it the stored gain is still 0, and 0 is what gets written.
void OcBallista::ResetCamera() {
    if (engine::VirtualCamera *aimCamera = camera.Get())
        aimCamera->SetNoiseFrequencyGain(StartCameraFrequencyGain);
}

void OcBallista::OnCreate() {
    SwitchTargetIndicatorMoveZones(targetIndicatorMoveZones);
    SwitchOff(camera.Get());
    SwitchOff(targetIndicator.Get());
    SwitchOff(uiBallistaLevelView.Get());
}

void OcBallista::Init() {
    Entity()->AddBallista(this);
}

} // namespace game
