/*
 * Keeps tweens in numbered slots and moves them along once per Update: the clock delta goes into a
 * top-level tween's elapsed time, RenderTo turns that into a loop and a position in it, and the
 * result goes either to the body's writer or, for a sequence, down to its children. Killing only
 * marks a tween and outdates its handles; Collect frees the record later, when the shared busy
 * depth is back at zero, because a callback of that very tween may still be on the stack. A
 * sequence must be filled before it starts.
 */
#include "engine/tween/TweenRunner.h"

#include "engine/kernel/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr const char *kOwner = "TweenRunner";

// Holds the runner's "callbacks may be running" depth while it lives.
class BusyScope {
public:
    explicit BusyScope(int &depth) : _depth(depth) { ++_depth; }
    ~BusyScope() { --_depth; }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    int &_depth;
};

// A delayed call: fires when its time is reached, and again after a restart.
class CallBody final : public detail::ITweenBody {
public:
    explicit CallBody(std::function<void()> callback) : _callback(std::move(callback)) {}

    // Ready for another delayed call.
    void Reset(std::function<void()> callback) {
        _callback = std::move(callback);
        _fired = false;
    }

    // Progress below 1 re-arms the call, progress of 1 or more fires it once, so the updates 0.4,
    // 1, 1, 0, 1 fire it twice.
    void Apply(float progress) override {
        if (progress < 1.0f) {
            _fired = false;
        } else if (!_fired) {
            _fired = true;
            if (_callback) {
                _callback();
            }
        }
    }

private:
    std::function<void()> _callback;
    bool _fired = false;
};

// Negative, infinite and NaN deltas become 0, so a bad frame time cannot run a clock backwards or
// spoil it for good.
float CleanDelta(float dt) {
    return dt > 0.0f && std::isfinite(dt) ? dt : 0.0f;
}

bool IsOddLoop(int loop) {
    return (loop & 1) != 0;
}

// Keeps an endless tween's clock small so float time stays fine-grained;
// whole pairs of loops are dropped, so yoyo direction is unchanged.
void WrapEndless(detail::TweenState &state) {
    if (state.loops >= 0 || state.duration <= 0.0f) {
        return;
    }
    // With duration 1, no delay, elapsed 7.3 and lastLoop 7: the period is 2, three pairs go,
    // elapsed becomes 1.3 and lastLoop 1. Both shift together, or the next render would see a loop
    // change that never happened.
    const float period = 2.0f * state.duration;
    const float local = state.elapsed - state.delay;
    if (local < period) {
        return;
    }
    const float pairs = std::floor(local / period);
    state.elapsed -= pairs * period;
    if (state.lastLoop >= 0) {
        state.lastLoop -= 2 * static_cast<int>(pairs);
    }
}

} // namespace

TweenRunner::TweenRunner() {
    _slots.reserve(_tweenCapacity + _sequenceCapacity);
}

TweenRunner::~TweenRunner() = default;

TweenRunner &TweenRunner::Main() {
    static TweenRunner runner;
    return runner;
}

void TweenRunner::SetCapacity(size_t tweens, size_t sequences) {
    // At least 1: Reserve grows by doubling, and 0 would stay 0.
    _tweenCapacity = std::max<size_t>(tweens, 1);
    _sequenceCapacity = std::max<size_t>(sequences, 1);
    _slots.reserve(_tweenCapacity + _sequenceCapacity);
    _active.reserve(_tweenCapacity + _sequenceCapacity);
}

// Tween kinds.

Tween TweenRunner::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    return FromTo<float>(from, to, duration, std::move(onValue));
}

Tween TweenRunner::Int(int from, int to, float duration, std::function<void(int)> onValue) {
    return FromTo<int>(from, to, duration, std::move(onValue));
}

Tween TweenRunner::Punch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 punch,
                         float duration, int vibrato, float elasticity) {
    auto body = std::make_unique<detail::PunchBody>(std::move(getter), std::move(setter), punch, vibrato, elasticity);
    return Tween(this, Create(std::move(body), duration, false));
}

Tween TweenRunner::DelayedCall(float delay, std::function<void()> callback) {
    std::unique_ptr<detail::ITweenBody> body;
    if (_spareCalls.empty()) {
        body = std::make_unique<CallBody>(std::move(callback));
    } else {
        body = std::move(_spareCalls.back());
        _spareCalls.pop_back();
        static_cast<CallBody &>(*body).Reset(std::move(callback));
    }
    Tween tween(this, Create(std::move(body), delay, false));
    // CallBody fires as soon as eased progress reaches 1, so a curve that gets there early would
    // cut the delay short.
    tween.SetEase(Ease::Linear);
    return tween;
}

Sequence TweenRunner::NewSequence() {
    return Sequence(this, Create(nullptr, 0.0f, true));
}

int TweenRunner::KillAll(const void *target, bool complete) {
    if (!target) {
        return 0;
    }
    // Ids are gathered first because completing a tween runs callbacks, which may create tweens
    // and reallocate the slots under the loop. Nested tweens match too.
    std::vector<detail::TweenId> matches;
    for (const auto &slot : _slots) {
        if (slot.state && slot.state->alive && slot.state->target == target) {
            matches.push_back(slot.state->id);
        }
    }
    int killed = 0;
    {
        BusyScope busy(_busy);
        for (auto id : matches) {
            if (auto *state = Find(id)) {
                if (complete) {
                    CompleteState(*state);
                }
                KillState(*state);
                ++killed;
            }
        }
    }
    Collect();
    return killed;
}

// Handle plumbing.

detail::TweenState *TweenRunner::Find(detail::TweenId id) const {
    // Generation 0 marks an empty handle; a mismatch means the tween it named was killed and the
    // slot may already hold another.
    if (id.generation == 0 || id.slot >= _slots.size()) {
        return nullptr;
    }
    const Slot &slot = _slots[id.slot];
    if (slot.generation != id.generation || !slot.state || !slot.state->alive) {
        return nullptr;
    }
    return slot.state.get();
}

void TweenRunner::Kill(detail::TweenId id, bool complete) {
    auto *state = Find(id);
    if (!state) {
        return;
    }
    {
        // The scope keeps the record in place while callbacks run: KillState still reads it after
        // CompleteState, even if on-complete killed the tween itself.
        BusyScope busy(_busy);
        if (complete) {
            CompleteState(*state);
        }
        KillState(*state);
    }
    Collect();
}

void TweenRunner::Complete(detail::TweenId id) {
    Kill(id, true);
}

void TweenRunner::AddToSequence(detail::TweenId sequence, const Tween &tween, float at) {
    auto *parent = Editable(sequence);
    if (!parent) {
        return;
    }
    auto *child = tween._runner == this ? Find(tween._id) : nullptr;
    if (!child) {
        Log::Warning(kOwner, "Sequence: the tween to add has already ended");
        return;
    }
    // Elapsed time above 0 also rules out a tween still in its delay, since its own clock has
    // already run.
    if (child == parent || child->nested || child->started || child->elapsed > 0.0f) {
        Log::Warning(kOwner, "Sequence: a tween joins one sequence only, before it starts");
        return;
    }
    if (child->isSequence && Contains(*child, *parent)) {
        Log::Warning(kOwner, "Sequence: a sequence cannot hold one of its own parents");
        return;
    }
    if (child->loops < 0) {
        Log::Warning(kOwner, "Sequence: an endless tween plays one loop inside a sequence");
        child->loops = 1;
    }
    // The two negative markers cannot clash with real times, as Insert raises negative times to 0.
    // Append 2 s, Join 3 s, Append 1 s gives starts 0, 0, 3 and lengths 2, 3, 4.
    const float start = at == kAtEnd ? parent->duration : (at == kAtLastStart ? parent->lastEntryStart : at);
    child->nested = true;
    parent->entries.push_back({start, child->id, {}});
    parent->lastEntryStart = start;
    // The child's length is read now, so loops or delay set on it later do not lengthen the
    // parent.
    parent->duration = std::max(parent->duration, start + child->FullDuration());
}

void TweenRunner::AddCallback(detail::TweenId sequence, std::function<void()> callback, float at) {
    auto *parent = Editable(sequence);
    if (!parent || !callback) {
        return;
    }
    const float start = at == kAtEnd ? parent->duration : at;
    parent->entries.push_back({start, {}, std::move(callback)});
    parent->lastEntryStart = start;
    parent->duration = std::max(parent->duration, start);
}

void TweenRunner::AddInterval(detail::TweenId sequence, float seconds) {
    auto *parent = Editable(sequence);
    if (!parent) {
        return;
    }
    // An interval adds no entry; a tween joined next starts with the gap. From length 2, an
    // interval of 0.5 gives start 2 and length 2.5, and a negative one counts as 0.
    parent->lastEntryStart = parent->duration;
    parent->duration += std::max(seconds, 0.0f);
}

// Creation and capacity.

detail::TweenId TweenRunner::Create(std::unique_ptr<detail::ITweenBody> body, float duration, bool isSequence) {
    Reserve(isSequence);
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    std::unique_ptr<detail::TweenState> state;
    if (_spareStates.empty()) {
        state = std::make_unique<detail::TweenState>();
    } else {
        state = std::move(_spareStates.back());
        _spareStates.pop_back();
    }
    state->id = {index, _slots[index].generation};
    state->isSequence = isSequence;
    // Negative, infinite and NaN durations become 0, which RenderTo ends at once unless the tween
    // loops forever.
    state->duration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
    state->easing = Easing(isSequence ? kDefaultSequenceEase : kDefaultTweenEase);
    state->body = std::move(body);
    const detail::TweenId id = state->id;
    // Only the pointer moves: the record stays on the heap, so state pointers survive a
    // reallocation of the slots, as when a callback creates a tween mid-update.
    _slots[index].state = std::move(state);
    _active.push_back(index);
    ++(isSequence ? _sequenceCount : _tweenCount);
    return id;
}

// Capacity is a size to warn at, not a limit. At 200 live tweens the next one doubles it to 400;
// tweens and sequences are counted apart but share the slots.
void TweenRunner::Reserve(bool isSequence) {
    size_t &capacity = isSequence ? _sequenceCapacity : _tweenCapacity;
    const size_t count = isSequence ? _sequenceCount : _tweenCount;
    if (count < capacity) {
        return;
    }
    const size_t grown = capacity * 2;
    Log::WarningF(kOwner, "{0} capacity {1} reached, raised to {2}", isSequence ? "Sequence" : "Tween", capacity,
                  grown);
    capacity = grown;
    _slots.reserve(_tweenCapacity + _sequenceCapacity);
}

detail::TweenState *TweenRunner::Editable(detail::TweenId sequence) {
    auto *state = Find(sequence);
    if (!state || !state->isSequence) {
        return nullptr;
    }
    if (state->started || state->elapsed > 0.0f) {
        Log::Warning(kOwner, "Sequence: cannot change a sequence once it has started");
        return nullptr;
    }
    return state;
}

bool TweenRunner::Contains(const detail::TweenState &sequence, const detail::TweenState &wanted) const {
    for (const auto &entry : sequence.entries) {
        const auto *child = Find(entry.child);
        if (child && (child == &wanted || (child->isSequence && Contains(*child, wanted)))) {
            return true;
        }
    }
    return false;
}

// Advancing.

void TweenRunner::Update(float scaledDt, float unscaledDt) {
    if (_updating) {
        Log::Error(kOwner, "Update called from inside an update; ignored");
        return;
    }
    _updating = true;
    scaledDt = CleanDelta(scaledDt);
    unscaledDt = CleanDelta(unscaledDt);
    {
        BusyScope busy(_busy);
        // Tweens made by callbacks below wait for the next update.
        const size_t count = _active.size();
        for (size_t i = 0; i < count; ++i) {
            detail::TweenState *state = _slots[_active[i]].state.get();
            if (!state || !state->alive || state->nested) {
                continue;
            }
            // Checked before the pause test, so a paused tween is released too once its object is
            // gone.
            if (state->isLinkAlive && !state->isLinkAlive()) {
                KillState(*state);
                continue;
            }
            if (state->paused) {
                continue;
            }
            state->elapsed += state->ignoreTimeScale ? unscaledDt : scaledDt;
            if (RenderTo(*state, state->elapsed)) {
                KillState(*state);
            } else {
                WrapEndless(*state);
            }
        }
    }
    _updating = false;
    Collect();
}

bool TweenRunner::RenderTo(detail::TweenState &state, float time) {
    // Nothing is started during the delay, so the getter reads its value when the delay is over.
    if (time < state.delay) {
        return false;
    }
    if (!state.started) {
        state.started = true;
        if (state.body) {
            state.body->Begin();
        }
    }
    // Delay 1, duration 2, 3 loops: time 4.5 gives local 3.5, loop 1, inLoop 1.5. Time 7 gives
    // local 6, which is the end, and reads as loop 2 at 2 rather than loop 3 at 0.
    const float local = time - state.delay;
    const bool endless = state.loops < 0;
    int loop = 0;
    float inLoop = 0.0f;
    bool done = false;
    if (state.duration <= 0.0f) {
        done = !endless;
        loop = endless ? 0 : state.loops - 1;
    } else {
        done = !endless && local >= state.duration * static_cast<float>(state.loops);
        if (done) {
            loop = state.loops - 1;
            inLoop = state.duration;
        } else {
            const float passes = std::floor(local / state.duration);
            loop = static_cast<int>(std::min(passes, 1.0e9f));
            inLoop = std::min(local - passes * state.duration, state.duration);
        }
    }
    if (state.isSequence) {
        RenderSequence(state, loop, inLoop);
    } else {
        RenderValue(state, loop, inLoop);
    }
    // The write itself may have killed the tween, and then no callback of it may run; true tells
    // the caller it is over.
    if (!state.alive) {
        return true;
    }
    if (state.onUpdate) {
        state.onUpdate();
    }
    if (done && !state.finished && state.alive) {
        // Set before the callback, so a Complete from inside on-complete finds it finished and
        // does not run it again.
        state.finished = true;
        if (state.onComplete) {
            state.onComplete();
        }
    }
    return done;
}

void TweenRunner::RenderValue(detail::TweenState &state, int loop, float inLoop) {
    if (!state.body) {
        return;
    }
    const bool yoyo = state.loopType == LoopType::Yoyo;
    // A frame can step over a pass's end; the body still sees every end it crossed, so a looped
    // delayed call fires once per pass. A long stall replays only a few passes.
    constexpr int kMaxReplayedPasses = 4;
    if (state.lastLoop >= 0 && loop > state.lastLoop) {
        // From lastLoop 0 to loop 2 with Restart, pass 0 gets its end, then pass 1 its start and
        // end. From 0 to 10 only passes 6 to 9 are replayed.
        const int first = std::max(state.lastLoop, loop - kMaxReplayedPasses);
        for (int pass = first; pass < loop; ++pass) {
            const bool reversed = yoyo && IsOddLoop(pass);
            if (pass != state.lastLoop) {
                state.body->Apply(state.easing.Evaluate(reversed ? 1.0f : 0.0f));
            }
            state.body->Apply(state.easing.Evaluate(reversed ? 0.0f : 1.0f));
        }
    }
    state.lastLoop = loop;
    float raw = state.duration > 0.0f ? inLoop / state.duration : 1.0f;
    if (yoyo && IsOddLoop(loop)) {
        raw = 1.0f - raw;
    }
    state.body->Apply(state.easing.Evaluate(raw));
}

void TweenRunner::RenderSequence(detail::TweenState &state, int loop, float inLoop) {
    const bool yoyo = state.loopType == LoopType::Yoyo;
    float raw = state.duration > 0.0f ? inLoop / state.duration : 1.0f;
    if (yoyo && IsOddLoop(loop)) {
        raw = 1.0f - raw;
    }
    const float local = std::clamp(state.easing.Evaluate(raw) * state.duration, 0.0f, state.duration);
    if (loop != state.lastLoop) {
        if (state.lastLoop >= 0) {
            // Play out the pass that just ended before starting the next.
            const float passEnd = yoyo && IsOddLoop(state.lastLoop) ? 0.0f : state.duration;
            // Without this, callbacks and child ends between the last frame and the end of the
            // pass would be lost.
            StepSequence(state, state.lastLocal, passEnd);
            if (!state.alive) {
                return;
            }
            if (yoyo) {
                state.lastLocal = passEnd;
            } else {
                Rewind(state);
                // Before 0, so that a callback placed at time 0 is crossed again in the new pass.
                state.lastLocal = -1.0f;
            }
        }
        state.lastLoop = loop;
    }
    StepSequence(state, state.lastLocal, local);
    state.lastLocal = local;
}

void TweenRunner::StepSequence(detail::TweenState &state, float from, float to) {
    const bool forward = to >= from;
    // The layout is frozen once started, so entries stay put while callbacks run.
    for (size_t i = 0; i < state.entries.size(); ++i) {
        if (!state.alive) {
            return;
        }
        const detail::SequenceEntry &entry = state.entries[i];
        if (entry.callback) {
            // The range leaves out where the step began and includes where it ends: going from 1
            // to 2 fires a callback at 2 but not at 1, and the next step from 2 does not repeat
            // it. Backwards works the same way.
            const bool crossed =
                forward ? (from < entry.start && entry.start <= to) : (to <= entry.start && entry.start < from);
            if (crossed) {
                entry.callback();
            }
            continue;
        }
        auto *child = Find(entry.child);
        if (!child) {
            continue;
        }
        if (child->isLinkAlive && !child->isLinkAlive()) {
            KillState(*child);
            continue;
        }
        StepChild(*child, to - entry.start, forward);
    }
}

void TweenRunner::StepChild(detail::TweenState &child, float time, bool forward) {
    const float full = child.FullDuration();
    const float last = child.lastTime;
    float target;
    if (forward) {
        // Not reached yet, or already played to its end.
        if (time < 0.0f || (last >= full && time >= full)) {
            return;
        }
        target = std::min(time, full);
    } else {
        // Never reached, or still before its end: nothing to undo.
        if (last < 0.0f || (last >= full && time >= full)) {
            return;
        }
        // Stops at the delay, not at 0: RenderTo ignores earlier times, which would leave the
        // child partway instead of on its start value.
        target = std::clamp(time, child.delay, full);
    }
    if (target == last) {
        return;
    }
    child.lastTime = target;
    RenderTo(child, target);
}

void TweenRunner::Rewind(detail::TweenState &state) {
    // Backwards, so the earliest entry's start value is the one left written.
    for (auto it = state.entries.rbegin(); it != state.entries.rend(); ++it) {
        auto *child = Find(it->child);
        if (!child || !child->started) {
            continue;
        }
        if (child->isSequence) {
            Rewind(*child);
            child->lastLoop = -1;
            child->lastLocal = -1.0f;
        } else {
            RenderValue(*child, 0, 0.0f);
        }
        // The started flag stays set, so Begin does not run again and the first start value is
        // kept. Clearing finished lets on-complete run again in the next pass.
        child->lastTime = -1.0f;
        child->finished = false;
    }
}

void TweenRunner::CompleteState(detail::TweenState &state) {
    if (state.finished) {
        return;
    }
    // A nested tween's own clock stands still, so its place is the time its parent last gave it.
    const float now = state.nested ? std::max(state.lastTime, 0.0f) : state.elapsed;
    if (state.loops < 0) {
        // An endless tween completes at the end of the pass it is in.
        const float local = std::max(now - state.delay, 0.0f);
        // With duration 2 and 5 s played, two passes are behind it, so loops becomes 3 and the end
        // 6.
        const float passes = state.duration > 0.0f ? std::floor(local / state.duration) : 0.0f;
        state.loops = static_cast<int>(std::min(passes, 1.0e6f)) + 1;
    }
    const float end = state.FullDuration();
    state.elapsed = end;
    state.lastTime = end;
    RenderTo(state, end);
}

void TweenRunner::KillState(detail::TweenState &state) {
    if (!state.alive) {
        return;
    }
    state.alive = false;
    Slot &slot = _slots[state.id.slot];
    // The new generation makes existing handles miss in Find at once, while the record waits in
    // the graveyard. 0 is skipped on overflow because it means an empty handle.
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    --(state.isSequence ? _sequenceCount : _tweenCount);
    _graveyard.push_back(state.id.slot);
    for (const auto &entry : state.entries) {
        if (auto *child = Find(entry.child)) {
            KillState(*child);
        }
    }
}

void TweenRunner::Collect() {
    if (_busy > 0) {
        return;
    }
    // Held while freeing, so a Kill from a destructor only fills the graveyard and does not start
    // a second Collect over the same lists.
    BusyScope busy(_busy);
    const auto gone = [this](uint32_t index) {
        const auto &state = _slots[index].state;
        return !state || !state->alive || state->nested;
    };
    std::erase_if(_active, gone);
    // Freeing a callback may kill more tweens: those leave the active list
    // before their slots can be reused.
    while (!_graveyard.empty()) {
        _dead.clear();
        _dead.swap(_graveyard);
        for (uint32_t index : _dead) {
            Recycle(std::move(_slots[index].state));
            // Offered for reuse only once the old record is gone, so a tween created during
            // freeing cannot land in this slot.
            _free.push_back(index);
        }
        std::erase_if(_active, gone);
    }
    _dead.clear();
}

void TweenRunner::Recycle(std::unique_ptr<detail::TweenState> state) {
    if (!state)
        return;
    // Taken out before the reset, which would destroy it, so a delayed call's body can be reused.
    std::unique_ptr<detail::ITweenBody> body = std::move(state->body);
    // Clearing drops the callbacks, which may kill more tweens: those join the graveyard.
    *state = detail::TweenState{};
    _spareStates.push_back(std::move(state));
    if (body && dynamic_cast<CallBody *>(body.get()) != nullptr) {
        static_cast<CallBody &>(*body).Reset(nullptr);
        _spareCalls.push_back(std::move(body));
    }
}

} // namespace engine
