#pragma once
// Owns and advances every tween and sequence. The frame loop calls
// Update(scaledDt, unscaledDt) once a frame; each tween follows one of the
// two clocks. Tweens made during an update start with the next one.

#include "engine/tween/Tween.h"
#include "engine/tween/TweenBodies.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class TweenRunner {
public:
    static constexpr size_t kDefaultTweenCapacity = 200;
    static constexpr size_t kDefaultSequenceCapacity = 50;

    TweenRunner();
    ~TweenRunner();
    TweenRunner(const TweenRunner &) = delete;
    TweenRunner &operator=(const TweenRunner &) = delete;

    // The runner the frame loop advances, for code that has no runner at hand.
    static TweenRunner &Main();

    // Room made in advance; going beyond grows it with a warning.
    void SetCapacity(size_t tweens, size_t sequences);
    size_t TweenCapacity() const { return _tweenCapacity; }
    size_t SequenceCapacity() const { return _sequenceCapacity; }
    size_t ActiveTweens() const { return _tweenCount; }
    size_t ActiveSequences() const { return _sequenceCount; }

    // Advances every top-level tween by its clock's delta. Not re-entrant.
    void Update(float scaledDt, float unscaledDt);

    // Tween kinds.
    // A float from `from` to `to`, handed to `onValue` on every update.
    Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
    // A whole count, rounded half-to-even between the ends.
    Tween Int(int from, int to, float duration, std::function<void(int)> onValue);
    // From the getter's value at the start (after any delay) to `end`, through
    // the setter; T is float, int, glm::vec2, glm::vec3 or glm::vec4 (colours).
    template <class T>
    Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
             T end, float duration);
    // The same with a fixed start.
    template <class T> Tween FromTo(T from, T end, float duration, std::type_identity_t<std::function<void(T)>> setter);
    // Punches around the getter's start value and ends exactly on it.
    Tween Punch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 punch,
                float duration, int vibrato = 10, float elasticity = 1.0f);
    // Runs `callback` once after `delay` seconds.
    Tween DelayedCall(float delay, std::function<void()> callback);
    Sequence NewSequence();

    // Kills every tween whose target is `target`; returns how many.
    int KillAll(const void *target, bool complete = false);

private:
    template <class> friend class TweenControl;
    friend class Sequence;

    // Handle plumbing: Tween and Sequence call these.
    detail::TweenState *Find(detail::TweenId id) const;
    void Kill(detail::TweenId id, bool complete);
    void Complete(detail::TweenId id);
    void AddToSequence(detail::TweenId sequence, const Tween &tween, float at);
    void AddCallback(detail::TweenId sequence, std::function<void()> callback, float at);
    void AddInterval(detail::TweenId sequence, float seconds);

    // Where Append and Join place an entry.
    static constexpr float kAtEnd = -1.0f;
    static constexpr float kAtLastStart = -2.0f;

    struct Slot {
        uint32_t generation = 1;
        std::unique_ptr<detail::TweenState> state;
    };

    detail::TweenId Create(std::unique_ptr<detail::ITweenBody> body, float duration, bool isSequence);
    void Recycle(std::unique_ptr<detail::TweenState> state);
    void Reserve(bool isSequence);
    detail::TweenState *Editable(detail::TweenId sequence);

    // Time is the tween's own, delay included. Returns true once it has ended.
    bool RenderTo(detail::TweenState &state, float time);
    void RenderValue(detail::TweenState &state, int loop, float inLoop);
    void RenderSequence(detail::TweenState &state, int loop, float inLoop);
    void StepSequence(detail::TweenState &state, float from, float to);
    void StepChild(detail::TweenState &child, float time, bool forward);
    void Rewind(detail::TweenState &state);
    void CompleteState(detail::TweenState &state);
    void KillState(detail::TweenState &state);
    bool Contains(const detail::TweenState &sequence, const detail::TweenState &wanted) const;
    void Collect();

    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _active;    // top-level, in creation order
    std::vector<uint32_t> _graveyard; // killed, freed once no callback is running
    std::vector<uint32_t> _dead;      // the graveyard being freed; both keep their room
    // Records and delayed-call bodies of ended tweens, reused so a warm runner allocates nothing.
    std::vector<std::unique_ptr<detail::TweenState>> _spareStates;
    std::vector<std::unique_ptr<detail::ITweenBody>> _spareCalls;
    size_t _tweenCapacity = kDefaultTweenCapacity;
    size_t _sequenceCapacity = kDefaultSequenceCapacity;
    size_t _tweenCount = 0;
    size_t _sequenceCount = 0;
    int _busy = 0; // depth of calls that may run callbacks
    bool _updating = false;
};

template <class T>
Tween TweenRunner::To(std::type_identity_t<std::function<T()>> getter,
                      std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    auto body = std::make_unique<detail::LerpBody<T>>(std::move(getter), std::move(setter), T{}, end);
    return Tween(this, Create(std::move(body), duration, false));
}

template <class T>
Tween TweenRunner::FromTo(T from, T end, float duration, std::type_identity_t<std::function<void(T)>> setter) {
    auto body = std::make_unique<detail::LerpBody<T>>(nullptr, std::move(setter), from, end);
    return Tween(this, Create(std::move(body), duration, false));
}

// TweenControl, defined here where the runner is complete.

template <class Self> detail::TweenState *TweenControl<Self>::State() const {
    return _runner ? _runner->Find(_id) : nullptr;
}

template <class Self> bool TweenControl<Self>::IsActive() const {
    return State() != nullptr;
}

template <class Self> bool TweenControl<Self>::IsPaused() const {
    auto *state = State();
    return state && state->paused;
}

template <class Self> void TweenControl<Self>::Kill(bool complete) {
    if (_runner) {
        _runner->Kill(_id, complete);
    }
}

template <class Self> void TweenControl<Self>::Complete() {
    if (_runner) {
        _runner->Complete(_id);
    }
}

template <class Self> void TweenControl<Self>::Pause() {
    if (auto *state = State()) {
        state->paused = true;
    }
}

template <class Self> void TweenControl<Self>::Play() {
    if (auto *state = State()) {
        state->paused = false;
    }
}

template <class Self> Self &TweenControl<Self>::SetEase(Ease ease) {
    if (auto *state = State()) {
        state->easing = Easing(ease);
    }
    return Me();
}

template <class Self> Self &TweenControl<Self>::SetEase(const KeyedCurve &curve) {
    if (auto *state = State()) {
        state->easing = Easing(curve);
    }
    return Me();
}

template <class Self> Self &TweenControl<Self>::SetLoops(int count, LoopType type) {
    if (auto *state = State()) {
        state->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        state->loopType = type;
    }
    return Me();
}

template <class Self> Self &TweenControl<Self>::SetDelay(float seconds) {
    if (auto *state = State()) {
        state->delay = seconds > 0.0f ? seconds : 0.0f;
    }
    return Me();
}

template <class Self> Self &TweenControl<Self>::SetIgnoreTimeScale(bool ignore) {
    if (auto *state = State()) {
        state->ignoreTimeScale = ignore;
    }
    return Me();
}

template <class Self> Self &TweenControl<Self>::SetLink(std::function<bool()> isAlive) {
    if (auto *state = State()) {
        state->isLinkAlive = std::move(isAlive);
    }
    return Me();
}

template <class Self> Self &TweenControl<Self>::SetTarget(const void *target) {
    if (auto *state = State()) {
        state->target = target;
    }
    return Me();
}

template <class Self> Self &TweenControl<Self>::OnComplete(std::function<void()> callback) {
    if (auto *state = State()) {
        state->onComplete = std::move(callback);
    }
    return Me();
}

template <class Self> Self &TweenControl<Self>::OnUpdate(std::function<void()> callback) {
    if (auto *state = State()) {
        state->onUpdate = std::move(callback);
    }
    return Me();
}

template <class Self> float TweenControl<Self>::Duration(bool includeLoops) const {
    auto *state = State();
    if (!state) {
        return 0.0f;
    }
    return includeLoops ? state->FullDuration() : state->duration;
}

inline Sequence &Sequence::Append(const Tween &tween) {
    if (_runner) {
        _runner->AddToSequence(_id, tween, TweenRunner::kAtEnd);
    }
    return *this;
}

inline Sequence &Sequence::Join(const Tween &tween) {
    if (_runner) {
        _runner->AddToSequence(_id, tween, TweenRunner::kAtLastStart);
    }
    return *this;
}

inline Sequence &Sequence::Insert(float time, const Tween &tween) {
    if (_runner) {
        _runner->AddToSequence(_id, tween, time < 0.0f ? 0.0f : time);
    }
    return *this;
}

inline Sequence &Sequence::AppendInterval(float seconds) {
    if (_runner) {
        _runner->AddInterval(_id, seconds);
    }
    return *this;
}

inline Sequence &Sequence::AppendCallback(std::function<void()> callback) {
    if (_runner) {
        _runner->AddCallback(_id, std::move(callback), TweenRunner::kAtEnd);
    }
    return *this;
}

inline Sequence &Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (_runner) {
        _runner->AddCallback(_id, std::move(callback), time < 0.0f ? 0.0f : time);
    }
    return *this;
}

} // namespace engine
