#pragma once
// A zone through which the leader acts: it reports when a tagged collider
// walks in and stands still (or at once, without stand-still mode), and when
// it moves on or walks out. It knows nothing of payments; the systems that
// move loot through it keep their counters in its scratch fields.

#include "game/buildings/zones/ZoneView.h"

#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace game {

class TriggerZone : public ZoneView {
public:
    static constexpr const char *kDefaultActivateTag = "PlayerLeader";

    static void RegisterType(engine::TypeRegistry &registry);

    // Runs per frame only while it tracks a collider.
    TriggerZone() { SetWantsUpdates(false); }

    template <class T> static void AddFields(T &type) {
        ZoneView::AddFields(type, true);
        type.Field("hideOnStart", &TriggerZone::hideOnStart)
            .Field("stopToActivate", &TriggerZone::stopToActivate)
            .Field("stopToActivateSpeedTolerance", &TriggerZone::stopToActivateSpeedTolerance)
            .Field("needCheckTag", &TriggerZone::needCheckTag)
            .Field("activateTag", &TriggerZone::activateTag)
            .Field("meshRenderer", &TriggerZone::meshRenderer);
    }

    // Streams, tied to the zone's lifetime.
    engine::Observable<engine::Collider *> OnActivate() const { return _onActivate.AsObservable(); }
    engine::Observable<engine::Collider *> OnDeactivate() const { return _onDeactivate.AsObservable(); }
    engine::Observable<bool> OnShow() const { return _onShow.AsObservable(); }

    // Every direct child shown or hidden; the zone itself keeps working.
    void Show(bool value);
    // Disarmed until the next frame (or the next exit).
    void SetFirstActivate();
    // Forgets the tracked collider and clears IsActive, publishing nothing.
    void ResetState();

    bool HideOnStart() const { return hideOnStart; }
    bool NeedCheckTag() const { return needCheckTag; }
    const std::string &ActivateTag() const { return activateTag; }
    engine::MeshRenderer *MeshRenderer() const { return meshRenderer.Get(); }
    bool IsArmed() const;
    bool IsTracking() const { return _lastCollider.Get() != nullptr; }

    // Scratch fields of the loot transfers through this zone; the zone never touches them.
    std::optional<engine::Tween> PunchScaleTween;
    std::optional<engine::Sequence> CurrencyTween;        // a flight into or out of the pile is running
    std::optional<engine::Sequence> DropInPlayerSequence; // the pile is moving into the leader
    int32_t CompletedLootAnimationCount = 0;
    int32_t ActivatedLootAnimationCount = 0;

    bool IsActive = false;

    // Settings.
    bool hideOnStart = false;
    bool stopToActivate = true;
    float stopToActivateSpeedTolerance = 0.1f; // units per second that still count as standing
    bool needCheckTag = true;
    std::string activateTag = kDefaultActivateTag;
    engine::ObjectRef<engine::MeshRenderer> meshRenderer; // the floor marking, may be none

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnUpdate(float dt) override;
    void OnDestroy() override;

private:
    void Enter(engine::Collider &other);
    void Exit(engine::Collider &other);
    void CheckActivate(engine::Collider &other);
    void CheckDeactivate(engine::Collider &other);
    bool PassesTag(const engine::Collider &other) const;
    void Track(engine::Collider *collider);

    engine::Subject<engine::Collider *> _onActivate;
    engine::Subject<engine::Collider *> _onDeactivate;
    engine::Subject<bool> _onShow;
    glm::vec3 _oldPosition{0.0f}; // kept across visits
    engine::ObjectRef<engine::Collider> _lastCollider;
    bool _canActivate = true;
    int _disarmedFrame = -1; // the frame SetFirstActivate ran in; armed again after it
    engine::CompositeDisposable _subscriptions;
};

} // namespace game
