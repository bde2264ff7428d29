#pragma once
// Takes the animation events of one animator's object and turns them into
// streams, effects and sounds: the moment an attack hits, an effect at a
// named anchor, a sound, the end of a one-shot animation. It also fits an
// attack clip to the attack speed and finds anchor transforms by name.
// Units, buildings, collectables and the ballista add one per animator.

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
class SignalBus;
class Template;
class Transform;
} // namespace engine

namespace game {

class PoolController;

// The pieces of one effect parameter string, trimmed.
struct ParamVfx {
    std::vector<std::string> Parameters;
};

// A request for one effect: the template and its anchor parameters ("Anchor, true").
struct AnimationVfxDto {
    AnimationVfxDto() = default;
    AnimationVfxDto(const engine::Template *vfxPrefab, std::string parameters)
        : VfxPrefab(vfxPrefab), Parameters(std::move(parameters)) {}

    const engine::Template *VfxPrefab = nullptr;
    std::string Parameters;
};

class AnimationHelper : public engine::Component, public engine::IAnimationEventReceiver {
public:
    static constexpr const char *kAttackSpeedMultiplier = "AttackSpeedMultiplier";
    static constexpr const char *kVfxPointDeath = "VfxPointDeath";
    static constexpr float kVfxLifeTime = 5.0f;

    AnimationHelper();

    // Keeps the animator and the services; the flag is not used.
    virtual void Initialize(engine::Animator *animator, PoolController *poolController, engine::SignalBus *signalBus,
                            bool isCharacterView);

    // The animator served; none before Initialize.
    engine::Animator *Animator() const { return _animator.Get(); }

    // One event per "AttackEvent"; one per death effect made.
    engine::Observable<engine::Unit> OnAttackEventFromAnimation() const {
        return _onAttackEventFromAnimation.AsObservable();
    }
    engine::Observable<engine::Unit> OnDeathEvent() const { return _onDeathEvent.AsObservable(); }

    // Speeds the attack clip up to fit into the attack time, never slows it down.
    void RecalculateAttackTime(float attackSpeed, std::string_view clipName);
    // Seconds of the first clip whose name holds `value`, any letter case; 0 for none.
    virtual float GetAnimationDurationByContainsValue(std::string_view value) const;

    // An effect at its anchor for 5 seconds, pooled where a pool exists; null without a template.
    virtual engine::SceneObject *VfxCreate(const AnimationVfxDto &data);
    // The parsed pieces of the parameter string, parsed once per string.
    const ParamVfx &GetParams(const AnimationVfxDto &data);
    // The anchor named `name`; the helper's own transform when none has it.
    // A name, once resolved, keeps its transform.
    engine::Transform *GetTransformByName(const std::string &name);
    // Collects the transforms under the object again (a weapon model was added).
    void UpdateCacheTransformByName();

    // engine::IAnimationEventReceiver
    void OnAnimationEvent(engine::Animator &animator, const engine::AnimationEvent &event) override;

protected:
    engine::Subject<engine::Unit> _onAttackEventFromAnimation;
    engine::Subject<engine::Unit> _onDeathEvent;

private:
    int speedMultiplier = 0; // id of "AttackSpeedMultiplier"
    engine::ObjectRef<engine::Animator> _animator;
    std::map<std::string, engine::ObjectRef<engine::Transform>, std::less<>> _containersTransformsByName;
    std::vector<engine::ObjectRef<engine::Transform>> _transformsCache;
    std::map<std::string, ParamVfx, std::less<>> _parametersCache;
    PoolController *_poolController = nullptr;
    engine::SignalBus *_signalBus = nullptr;
};

} // namespace game
