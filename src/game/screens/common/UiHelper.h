#pragma once
// Switches a list of objects on for a limited time (unscaled, so it runs
// while the game is paused) and plays a one-shot feedback. When its own
// object carries a smart button that cannot act, it does nothing.

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class SceneObject;
class Template;
class TypeRegistry;
} // namespace engine

namespace game {

class UiHelper : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // Set in the template.
    const engine::Template *feedback = nullptr; // played once by PlayFeedback; may be none
    std::vector<engine::ObjectRef<engine::SceneObject>> objects;
    float lifeTime = 2.0f; // negative keeps the objects on

    // The smart button on the own object may act (true without one).
    bool CheckSmartButton() const;
    void Activate();
    // Cancels the pending switch-off and schedules a new one after lifeTime.
    void StartDeactivate();
    // Switches the objects off; a pending switch-off stays.
    void Deactivate();
    // Restarts a showing effect and its timer.
    virtual void DeactivateAndActivate();
    void PlayFeedback();

    bool HasPendingDeactivate() const { return _delayTween.IsActive(); }

private:
    void SetObjectsActive(bool active);

    engine::Tween _delayTween; // the pending switch-off
};

} // namespace game
