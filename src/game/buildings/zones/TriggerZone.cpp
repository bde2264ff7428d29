/*
 * Turns raw box contacts into activate and deactivate events. Contacts arrive through the
 * TriggerEvents relay on the box's object. Without stopToActivate an entry activates at once; with
 * it, the entry only starts tracking, and OnUpdate then compares the collider's speed with the
 * tolerance each frame. IsActive guards both events, so each is published only on a change of
 * state.
 */
#include "game/buildings/zones/TriggerZone.h"

#include "game/buildings/zones/CanvasTriggerZone.h"
#include "game/buildings/zones/TriggerEvents.h"

#include "engine/kernel/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void TriggerZone::RegisterType(engine::TypeRegistry &registry) {
    auto type = registry.Type<TriggerZone>("TriggerZone");
    AddFields(type);
}

void TriggerZone::OnCreate() {
    engine::BoxCollider *box = boxCollider.Get();
    if (box == nullptr) {
        engine::Log::ErrorF("TriggerZone", "\"{0}\" has no box collider; the zone stays inert", Name());
    } else {
        // The relay sits on the box's object, which may differ from the zone's. The handlers
        // capture this, so OnDestroy has to dispose of them.
        TriggerEvents &events = TriggerEvents::On(box->GameObject());
        _subscriptions.Add(events.OnEnter().Subscribe([this](engine::Collider *other) { Enter(*other); }));
        _subscriptions.Add(events.OnExit().Subscribe([this](engine::Collider *other) { Exit(*other); }));
    }
    if (hideOnStart) {
        if (engine::MeshRenderer *renderer = meshRenderer.Get())
            renderer->SetEnabled(false);
    }
}

void TriggerZone::OnDestroy() {
    _subscriptions.Dispose();
}

// Disabling publishes no deactivation, so a listener that must close or stop something has to do
// so itself.
void TriggerZone::OnDisable() {
    ResetState();
}

void TriggerZone::ResetState() {
    Track(nullptr);
    IsActive = false;
}

void TriggerZone::Track(engine::Collider *collider) {
    _lastCollider = collider;
    SetWantsUpdates(collider != nullptr);
}

void TriggerZone::Show(bool value) {
    engine::Transform &transform = GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i)
        transform.GetChild(i).GameObject().SetActive(value);
    _onShow.OnNext(value);
}

void TriggerZone::SetFirstActivate() {
    _canActivate = false;
    engine::SceneManager *scenes = GameObject().Manager();
    _disarmedFrame = scenes != nullptr ? scenes->FrameCount() : -1;
}

bool TriggerZone::IsArmed() const {
    if (_canActivate)
        return true;
    // The next-frame re-arm, read when it matters instead of scheduled.
    engine::SceneManager *scenes = GameObject().Manager();
    // If disarmed in frame 120, an entry in frame 120 is ignored and one in frame 121 counts.
    return scenes == nullptr || scenes->FrameCount() > _disarmedFrame;
}

void TriggerZone::Enter(engine::Collider &other) {
    if (!IsActiveAndEnabled() || !IsArmed())
        return;
    _canActivate = true;
    if (!stopToActivate) {
        CheckActivate(other);
        return;
    }
    // Only the tag starts tracking, whatever needCheckTag says.
    if (_lastCollider.Get() == nullptr && other.GameObject().CompareTag(activateTag))
        Track(&other);
}

void TriggerZone::OnUpdate(float dt) {
    engine::Collider *tracked = _lastCollider.Get();
    if (tracked == nullptr) {
        Track(nullptr); // destroyed: nothing to measure until a new entry
        return;
    }
    const glm::vec3 position = tracked->GetTransform().Position();
    // A frame time of 0 gives an infinite or NaN speed, which counts as moving.
    const float speed = glm::distance(_oldPosition, position) / dt;
    _oldPosition = position;
    if (speed <= stopToActivateSpeedTolerance)
        CheckActivate(*tracked);
    else
        CheckDeactivate(*tracked);
}

void TriggerZone::Exit(engine::Collider &other) {
    if (!IsActiveAndEnabled())
        return;
    // Any exit arms the zone again, even one by a collider with another tag.
    _canActivate = true;
    CheckDeactivate(other);
    // Another collider leaving does not end the tracking of the first.
    if (stopToActivate && _lastCollider.Get() == &other)
        Track(nullptr);
}

bool TriggerZone::PassesTag(const engine::Collider &other) const {
    return !needCheckTag || other.GameObject().CompareTag(activateTag);
}

void TriggerZone::CheckActivate(engine::Collider &other) {
    if (!PassesTag(other) || IsActive)
        return;
    IsActive = true;
    _onActivate.OnNext(&other);
}

void TriggerZone::CheckDeactivate(engine::Collider &other) {
    if (!PassesTag(other) || !IsActive)
        return;
    IsActive = false;
    _onDeactivate.OnNext(&other);
}

} // namespace game
