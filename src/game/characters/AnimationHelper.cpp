/*
 * Turns an animator's named events into streams, pooled effects and sound signals, and answers
 * questions about clip lengths and anchors. An effect request runs from OnAnimationEvent or a
 * direct VfxCreate call through GetParams, which splits the parameter string, and
 * GetTransformByName, which finds the anchor, to the pool. Initialize has to come first, because
 * the animator, the pool and the signal bus are all none until then. The transform list fills
 * itself on the first name lookup and is renewed by UpdateCacheTransformByName, while names
 * already resolved sit in a map of their own.
 */
#include "game/characters/AnimationHelper.h"

#include "game/core/level/PoolController.h"
#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/core/services/SoundFxData.h"
#include "game/core/signals/AppSignals.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/signals/SignalBus.h"

namespace game {
namespace {

std::string Trimmed(std::string_view text) {
    const char *kSpace = " \t\r\n";
    const size_t first = text.find_first_not_of(kSpace);
    // Text of blanks alone ends here as an empty string; otherwise `last` surely exists. For "
    // Hand " first is 1 and last is 4, so 4 characters remain.
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(kSpace);
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

AnimationHelper::AnimationHelper() : speedMultiplier(engine::Animator::StringToHash(kAttackSpeedMultiplier)) {}

void AnimationHelper::Initialize(engine::Animator *animator, PoolController *poolController,
                                 engine::SignalBus *signalBus, bool isCharacterView) {
    (void)isCharacterView;
    _animator = animator;
    _poolController = poolController;
    _signalBus = signalBus;
}

void AnimationHelper::RecalculateAttackTime(float attackSpeed, std::string_view clipName) {
    engine::Animator *animator = _animator.Get();
    if (!AnimationHelperStatic::HasParameter(animator, kAttackSpeedMultiplier))
        return;
    const float duration = GetAnimationDurationByContainsValue(clipName);
    // A speed of 0 or less (a broken table) would stretch the clip without end.
    const bool fits = attackSpeed > 0.0f && attackSpeed < duration;
    // A clip of 1.2 seconds with an attack time of 0.8 plays at 1.5; with an attack time of 2 it
    // plays at 1. A clip that is not found has duration 0, which no positive attack time is below,
    // so it gives 1 too.
    animator->SetFloat(speedMultiplier, fits ? duration / attackSpeed : 1.0f);
}

float AnimationHelper::GetAnimationDurationByContainsValue(std::string_view value) const {
    return AnimationHelperStatic::GetAnimationDuration(_animator.Get(), value);
}

// The key is the raw string, so "A,true" and "A, true" are parsed separately into equal pieces.
// The returned reference stays valid while other strings are added, since a std::map never moves
// its elements.
const ParamVfx &AnimationHelper::GetParams(const AnimationVfxDto &data) {
    if (auto found = _parametersCache.find(data.Parameters); found != _parametersCache.end())
        return found->second;
    ParamVfx params;
    const std::string text = Trimmed(data.Parameters);
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // For the last piece `comma` is npos, and substr cuts the oversized count at the end of
        // the text. Empty text still yields one empty piece.
        params.Parameters.push_back(Trimmed(std::string_view(text).substr(start, comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return _parametersCache.emplace(data.Parameters, std::move(params)).first->second;
}

engine::SceneObject *AnimationHelper::VfxCreate(const AnimationVfxDto &data) {
    const ParamVfx &params = GetParams(data);
    const std::string anchorName = params.Parameters.empty() ? std::string() : params.Parameters.front();
    // Only the exact lower-case word "true" as the second piece detaches; a missing piece or
    // another spelling leaves the effect attached.
    const bool detach = params.Parameters.size() >= 2 && params.Parameters[1] == "true";
    engine::Transform *anchor = GetTransformByName(anchorName);
    if (_poolController == nullptr || data.VfxPrefab == nullptr)
        return nullptr;
    engine::SceneObject *instance = _poolController->SpawnGameObject(data.VfxPrefab, anchor, kVfxLifeTime);
    if (instance == nullptr)
        return nullptr;
    if (detach) {
        // Moved under the pool root, the effect no longer follows its anchor, so it is placed once
        // at the anchor's current position.
        instance->GetTransform().SetParent(_poolController->PoolRoot(), true);
        if (anchor != nullptr)
            instance->GetTransform().SetPosition(anchor->Position());
    }
    // Reached only with an instance in hand, so a failed spawn raises no death event.
    if (anchorName == kVfxPointDeath)
        _onDeathEvent.OnNext(engine::Unit{});
    return instance;
}

engine::Transform *AnimationHelper::GetTransformByName(const std::string &name) {
    if (_transformsCache.empty())
        UpdateCacheTransformByName();
    if (auto found = _containersTransformsByName.find(name); found != _containersTransformsByName.end()) {
        // A resolved anchor destroyed since then resolves again.
        if (found->second)
            return found->second.Get();
        _containersTransformsByName.erase(found);
    }
    for (const engine::ObjectRef<engine::Transform> &transform : _transformsCache) {
        if (transform && transform->GameObject().Name() == name) {
            _containersTransformsByName[name] = transform;
            return transform.Get();
        }
    }
    // The fallback stays: the name keeps resolving here.
    engine::Transform *own = &GetTransform();
    _containersTransformsByName[name] = own;
    return own;
}

void AnimationHelper::UpdateCacheTransformByName() {
    _transformsCache.clear();
    if (!HasGameObject())
        return;
    for (engine::Transform *transform : GameObject().GetComponentsInChildren<engine::Transform>(true))
        _transformsCache.emplace_back(transform);
}

void AnimationHelper::OnAnimationEvent(engine::Animator &animator, const engine::AnimationEvent &event) {
    (void)animator;
    const std::string &name = event.functionName;
    if (name == "AttackEvent") {
        _onAttackEventFromAnimation.OnNext(engine::Unit{});
    } else if (name == "DestroyEvent") {
        // Nothing of this component may be touched after this.
        GameObject().RemoveComponent(*this);
    } else if (name == "OnVfxAnimation") {
        // The cast gives null both for an event without an object and for an object of another
        // type. VfxCreate is still called after the warning and returns null for it.
        const auto *effect = dynamic_cast<const engine::Template *>(event.objectParameter);
        if (effect == nullptr)
            engine::Log::Warning("AnimationHelper", "OnVfxAnimation names no effect template on " +
                                                        GameObject().Name() + " (" + event.stringParameter + ")");
        VfxCreate(AnimationVfxDto(effect, event.stringParameter));
    } else if (name == "PlaySound") {
        if (_signalBus != nullptr)
            _signalBus->Fire(SignalPlaySoundFx{dynamic_cast<const SoundFxData *>(event.objectParameter)});
    }
}

} // namespace game
