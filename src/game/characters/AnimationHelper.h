#pragma once
// Placeholder: relays an animation controller's events and creates the
// effects its clips ask for. The characters' owner replaces it.

#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>

namespace engine {
class Animator;
class SceneObject;
class SignalBus;
class Template;
} // namespace engine

namespace game {

class PoolController;

// A request for one effect: the template and its anchor parameters ("Anchor, true").
struct AnimationVfxDto {
    const engine::Template *VfxPrefab = nullptr;
    std::string Parameters;
};

class AnimationHelper : public engine::Component {
public:
    virtual void Initialize(engine::Animator *animator, PoolController *poolController, engine::SignalBus *signalBus,
                            bool isCharacterView) {
        ++initializeCalls;
        (void)animator;
        (void)poolController;
        (void)signalBus;
        (void)isCharacterView;
    }

    engine::Observable<engine::Unit> OnAttackEventFromAnimation() const {
        return _onAttackEventFromAnimation.AsObservable();
    }
    engine::Observable<engine::Unit> OnDeathEvent() const { return _onDeathEvent.AsObservable(); }

    virtual float GetAnimationDurationByContainsValue(std::string_view value) const {
        (void)value;
        return 0.0f;
    }
    virtual engine::SceneObject *VfxCreate(const AnimationVfxDto &data) {
        (void)data;
        return nullptr;
    }

    int initializeCalls = 0;

protected:
    engine::Subject<engine::Unit> _onAttackEventFromAnimation;
    engine::Subject<engine::Unit> _onDeathEvent;
};

} // namespace game
