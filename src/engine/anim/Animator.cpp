/*
 * Each update binds the parameter values to the controller, takes at most one transition, then
 * moves the clip forward and sends the events it passes. Bound() is the gate: it rebuilds _values
 * when the controller has changed and hands out the compiled indices by which states, clips and
 * parameters are found. Setters write into _values between updates, and a trigger waits there for
 * a transition. A receiver may restart, disable or destroy the animator during an event, so
 * SendEvents and Advance return false to make the code above them stop at once.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

#include <cmath>

namespace engine {
namespace {

// Stand behind the getters that return references, so a reference stays valid when there is no
// state or controller.
const std::string kNoName;
const std::vector<AnimationClip> kNoClips;

// More loops than this in one update are skipped rather than replayed.
constexpr int kMaxLoopsPerUpdate = 64;

// Summed frame times drift by a few ulps; an event this close to the end of
// a window counts as reached, and the next window starts that much later.
constexpr float kTimeSlack = 1e-5f;

} // namespace

// Setting the controller already in use also resets the parameters, because the cleared _boundTo
// makes Bound() refill them inside Restart.
void Animator::SetController(const AnimatorController *controller) {
    _controller = controller;
    _boundTo = nullptr; // parameters start again from the controller's defaults
    Restart();
}

// Const but lazy: the first call after a controller change fills _values with one entry per
// parameter in the controller's order, so one index serves both lists. Null means no controller,
// and _values must not be read then.
const AnimatorController::Compiled *Animator::Bound() const {
    if (_controller == nullptr)
        return nullptr;
    if (_boundTo != _controller) {
        _boundTo = _controller;
        _values.assign(_controller->Parameters().size(), Value{});
        for (size_t i = 0; i < _values.size(); ++i) {
            const AnimatorParameter &parameter = _controller->Parameters()[i];
            // Defaults are brought to the form the setters store: an Int of 2.6 becomes 3, a Bool
            // of 0.5 becomes 1, and a Trigger starts unset whatever its default.
            float value = parameter.defaultValue;
            if (parameter.type == AnimatorParameterType::Int)
                value = std::round(value);
            if (parameter.type == AnimatorParameterType::Bool)
                value = value != 0.0f ? 1.0f : 0.0f;
            _values[i].number = parameter.type == AnimatorParameterType::Trigger ? 0.0f : value;
        }
    }
    return &_controller->Compile();
}

// Drops pending triggers but keeps the numbers. The count goes up before the controller check, so
// a SendEvents call in progress notices even a change to no controller.
void Animator::Restart() {
    ++_restarts;
    _state = -1;
    const AnimatorController::Compiled *compiled = Bound();
    if (compiled == nullptr)
        return;
    for (Value &value : _values)
        value.isTriggerSet = false;
    EnterState(compiled->defaultState);
}

// Entering the state already playing starts its clip again from 0. A state of -1, from a
// controller without a usable default, leaves nothing playing and OnUpdate tries again.
void Animator::EnterState(int state) {
    _state = state;
    _clipTime = 0.0f;
    _loopCount = 0;
    _isFresh = true;
    _isHolding = false;
}

void Animator::OnEnable() {
    Restart();
}

void Animator::OnUpdate(float dt) {
    const AnimatorController::Compiled *compiled = Bound();
    if (compiled == nullptr)
        return;
    if (_state < 0)
        EnterState(compiled->defaultState);
    // The transition comes first so that a trigger set since the last update acts now, and
    // EffectiveSpeed then reads the speed of the state just entered.
    TakeTransition();
    Advance(dt * EffectiveSpeed());
}

// Needs a bound controller. Any-state transitions win over those of the current state, and within
// each list the authored order decides. Only one is taken per update; other set triggers stay
// pending.
bool Animator::TakeTransition() {
    const AnimatorController::Compiled &compiled = *Bound();
    auto take = [&](const AnimatorController::Compiled::Transition &transition) {
        Value &trigger = _values[static_cast<size_t>(transition.trigger)];
        if (!trigger.isTriggerSet)
            return false;
        // Cleared on use, so one trigger drives one transition even when several rows name it.
        trigger.isTriggerSet = false;
        EnterState(transition.to);
        return true;
    };
    for (const auto &transition : compiled.anyStateTransitions) {
        if (take(transition))
            return true;
    }
    for (const auto &transition : compiled.stateTransitions) {
        if (transition.from == _state && take(transition))
            return true;
    }
    return false;
}

float Animator::EffectiveSpeed() const {
    const AnimatorState *state = CurrentState();
    if (state == nullptr)
        return 0.0f;
    float speed = state->speed;
    // An index of -1 means no speed parameter. Otherwise the two multiply: a state speed of 2 with
    // a parameter of 0.5 plays at 1.
    int multiplier = Bound()->stateSpeedParameter[static_cast<size_t>(_state)];
    if (multiplier >= 0)
        speed *= _values[static_cast<size_t>(multiplier)].number;
    // Clips only play forwards; a negative or broken speed holds the clip.
    return speed > 0.0f ? speed : 0.0f;
}

bool Animator::Advance(float delta) {
    const AnimationClip *clip = CurrentClip();
    // Without time passing (a paused game) nothing plays, not even time 0.
    if (clip == nullptr || _isHolding || !(delta > 0.0f))
        return true;
    const float length = clip->length;
    float from = _clipTime;
    // Events at time 0 are due only in the first window after entering a state; later windows
    // leave out their start, which the previous one already covered.
    bool includeFrom = _isFresh;
    _isFresh = false;
    // Written as a negation so that a NaN length also lands here instead of reaching the loop
    // below.
    if (!(length > 0.0f)) {
        // A clip without length plays its events once and ends at once.
        if (includeFrom && !SendEvents(0.0f, 0.0f, true))
            return false;
        if (!clip->loop) {
            // A missing next state, or one that leads back to itself, holds the clip at its end.
            int next = Bound()->stateNext[static_cast<size_t>(_state)];
            if (next < 0 || next == _state)
                _isHolding = true;
            else
                EnterState(next);
        }
        return true;
    }
    // With length 1, time 0.8 and delta 0.5, the first pass sends events up to 1 and leaves 0.3;
    // the second sends 0 to 0.3 and stops there with one loop counted.
    float remaining = delta;
    for (int loops = 0;; ++loops) {
        float to = from + remaining;
        if (to < length) {
            if (!SendEvents(from, to, includeFrom))
                return false;
            // Written after the events, so a receiver reads the window's start from ClipTime().
            // After a false result it must not be written, as the animator may be gone or
            // restarted.
            _clipTime = to;
            return true;
        }
        if (!SendEvents(from, length, includeFrom))
            return false;
        // Time left over after the end is dropped; the next state starts at 0 and plays from the
        // next update.
        if (!clip->loop) {
            _clipTime = length;
            int next = Bound()->stateNext[static_cast<size_t>(_state)];
            if (next < 0 || next == _state)
                _isHolding = true;
            else
                EnterState(next);
            return true;
        }
        ++_loopCount;
        remaining = to - length;
        // Keeps the position but not the count of skipped loops: length 1 and delta 100.5 from 0
        // play 65 loops, then the remaining 35.5 becomes 0.5.
        if (loops >= kMaxLoopsPerUpdate)
            remaining = std::fmod(remaining, length);
        from = 0.0f;
        includeFrom = true;
        _clipTime = 0.0f;
    }
}

// The window excludes its start unless includeFrom is set, and both ends shift by the same slack.
// An event at 0.5 is sent by a window ending at 0.499995, and the next window, starting past
// 0.500005, does not repeat it.
bool Animator::SendEvents(float from, float to, bool includeFrom) {
    const AnimationClip *clip = CurrentClip();
    if (clip == nullptr || clip->events.empty())
        return true;
    const std::vector<size_t> &order =
        Bound()->clipEventOrder[static_cast<size_t>(Bound()->stateClip[static_cast<size_t>(_state)])];
    // Held in locals because `this` may be destroyed by a receiver.
    const ObjectHandle self = Handle();
    const unsigned restarts = _restarts;
    for (size_t index : order) {
        const AnimationEvent &event = clip->events[index];
        bool isInside =
            (includeFrom ? event.time >= from : event.time > from + kTimeSlack) && event.time <= to + kTimeSlack;
        if (!isInside)
            continue;
        // Receivers may add, remove or destroy components while they run.
        std::vector<ObjectRef<Component>> receivers;
        // Gathered again for each event, so a receiver added during one event gets the next.
        for (auto *receiver : GameObject().GetComponents<IAnimationEventReceiver>()) {
            receivers.emplace_back(dynamic_cast<Component *>(receiver));
        }
        for (const ObjectRef<Component> &ref : receivers) {
            Component *component = ref.Get();
            if (component == nullptr || component->IsDestroyed() || !component->Enabled())
                continue;
            dynamic_cast<IAnimationEventReceiver *>(component)->OnAnimationEvent(*this, event);
            // The handle is tested before any member is read. The restart count then catches a
            // receiver that disabled and re-enabled the animator, which the enabled check alone
            // would miss.
            if (Object::Resolve(self) == nullptr)
                return false;
            if (_restarts != restarts || !IsActiveAndEnabled())
                return false;
        }
    }
    return true;
}

// ---- parameters ----

int Animator::IndexOf(std::string_view name) const {
    // Bound() runs first so that _values matches the controller before the caller uses the index.
    return Bound() == nullptr ? -1 : _controller->FindParameter(name);
}

int Animator::IndexOf(int id) const {
    return Bound() == nullptr ? -1 : _controller->FindParameter(id);
}

// Passes the index through when the type matches, else gives -1; there is no conversion, so
// SetInteger on a Float parameter does nothing.
int Animator::ParameterOfType(int index, AnimatorParameterType type) const {
    if (index < 0 || _controller->Parameters()[static_cast<size_t>(index)].type != type)
        return -1;
    return index;
}

void Animator::SetNumber(int index, AnimatorParameterType type, float value) {
    if (index < 0 || ParameterOfType(index, type) < 0)
        return;
    _values[static_cast<size_t>(index)].number = value;
}

float Animator::GetNumber(int index, AnimatorParameterType type) const {
    if (index < 0 || ParameterOfType(index, type) < 0)
        return 0.0f;
    return _values[static_cast<size_t>(index)].number;
}

// Setting a trigger twice before an update still fires it once. _lastTrigger records it whether or
// not a transition ever takes it.
void Animator::Trigger(int index) {
    if (index < 0 || ParameterOfType(index, AnimatorParameterType::Trigger) < 0)
        return;
    _values[static_cast<size_t>(index)].isTriggerSet = true;
    _lastTrigger = _controller->Parameters()[static_cast<size_t>(index)].name;
}

void Animator::SetTrigger(std::string_view name) {
    Trigger(IndexOf(name));
}
void Animator::SetTrigger(int id) {
    Trigger(IndexOf(id));
}
void Animator::SetFloat(std::string_view name, float value) {
    SetNumber(IndexOf(name), AnimatorParameterType::Float, value);
}
void Animator::SetFloat(int id, float value) {
    SetNumber(IndexOf(id), AnimatorParameterType::Float, value);
}
void Animator::SetBool(std::string_view name, bool value) {
    SetNumber(IndexOf(name), AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}
void Animator::SetBool(int id, bool value) {
    SetNumber(IndexOf(id), AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}
// Stored as a float, so whole numbers beyond 16777216 may lose precision: 16777217 reads back as
// 16777216.
void Animator::SetInteger(std::string_view name, int value) {
    SetNumber(IndexOf(name), AnimatorParameterType::Int, static_cast<float>(value));
}
void Animator::SetInteger(int id, int value) {
    SetNumber(IndexOf(id), AnimatorParameterType::Int, static_cast<float>(value));
}
float Animator::GetFloat(std::string_view name) const {
    return GetNumber(IndexOf(name), AnimatorParameterType::Float);
}
float Animator::GetFloat(int id) const {
    return GetNumber(IndexOf(id), AnimatorParameterType::Float);
}
bool Animator::GetBool(std::string_view name) const {
    return GetNumber(IndexOf(name), AnimatorParameterType::Bool) != 0.0f;
}
bool Animator::GetBool(int id) const {
    return GetNumber(IndexOf(id), AnimatorParameterType::Bool) != 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    return static_cast<int>(GetNumber(IndexOf(name), AnimatorParameterType::Int));
}
int Animator::GetInteger(int id) const {
    return static_cast<int>(GetNumber(IndexOf(id), AnimatorParameterType::Int));
}

bool Animator::IsTriggerSet(std::string_view name) const {
    int index = IndexOf(name);
    if (index < 0 || ParameterOfType(index, AnimatorParameterType::Trigger) < 0)
        return false;
    return _values[static_cast<size_t>(index)].isTriggerSet;
}

// Asks the controller directly, so it does not bind or reset values.
bool Animator::HasParameter(std::string_view name) const {
    return _controller != nullptr && _controller->FindParameter(name) >= 0;
}

// ---- state ----

const std::vector<AnimationClip> &Animator::Clips() const {
    return _controller != nullptr ? _controller->Clips() : kNoClips;
}

const AnimatorState *Animator::CurrentState() const {
    if (Bound() == nullptr || _state < 0)
        return nullptr;
    return &_controller->States()[static_cast<size_t>(_state)];
}

const std::string &Animator::CurrentStateName() const {
    const AnimatorState *state = CurrentState();
    return state != nullptr ? state->name : kNoName;
}

// Null also when the state names an unknown clip; Advance then does nothing and only a trigger
// leaves that state.
const AnimationClip *Animator::CurrentClip() const {
    if (CurrentState() == nullptr)
        return nullptr;
    int clip = Bound()->stateClip[static_cast<size_t>(_state)];
    return clip < 0 ? nullptr : &_controller->Clips()[static_cast<size_t>(clip)];
}

// A finished clip that is held reads exactly 1.
float Animator::NormalizedTime() const {
    const AnimationClip *clip = CurrentClip();
    if (clip == nullptr || !(clip->length > 0.0f))
        return 0.0f;
    return _clipTime / clip->length;
}

// The field is _controller itself, not SetController; Bound() notices the new pointer by comparing
// it with _boundTo.
void Animator::Register(TypeRegistry &registry) {
    registry.Type<Animator>("Animator").Field("controller", &Animator::_controller);
}

} // namespace engine
