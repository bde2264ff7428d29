/*
 * Each update advances the spin from the current angle by the frame's time, but computes the drift
 * afresh from total elapsed time and the position stored in OnStart, so the drift gathers no
 * error.
 */
#include "game/screens/common/UiIdleMotion.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <numbers>

namespace game {

void UiIdleMotion::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiIdleMotion>("UiIdleMotion")
        .Field("spinSpeed", &UiIdleMotion::spinSpeed)
        .Field("drift", &UiIdleMotion::drift)
        .Field("driftPeriod", &UiIdleMotion::driftPeriod);
}

void UiIdleMotion::OnStart() {
    if (auto *rect = GetComponent<engine::RectTransform>())
        _origin = rect->AnchoredPosition();
}

void UiIdleMotion::OnUpdate(float dt) {
    _elapsed += dt;
    if (spinSpeed != 0.0f) {
        glm::vec3 angles = GetTransform().LocalEulerAngles();
        // Subtracting makes a positive speed clockwise, and fmod keeps the angle bounded: -350 at
        // speed 90 after 0.25 s is -372.5, stored as -12.5.
        angles.z = std::fmod(angles.z - spinSpeed * dt, 360.0f);
        GetTransform().SetLocalEulerAngles(angles);
    }
    auto *rect = GetComponent<engine::RectTransform>();
    if (rect == nullptr || driftPeriod <= 0.0f || (drift.x == 0.0f && drift.y == 0.0f))
        return;
    // With a period of 6, the offset is +drift at 1.5 s, 0 at 3 s and -drift at 4.5 s.
    const float swing = std::sin(2.0f * std::numbers::pi_v<float> * _elapsed / driftPeriod);
    rect->SetAnchoredPosition(_origin + drift * swing);
}

} // namespace game
