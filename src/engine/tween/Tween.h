#pragma once
// Handles to running tweens and sequences. A handle is a weak, generational
// reference into its TweenRunner: once the tween ends or is killed every
// call on it does nothing and IsActive() reads false. Handles are cheap to
// copy and must not outlive their runner.

#include "engine/tween/Ease.h"
#include "engine/tween/TweenState.h"

#include <functional>

namespace engine {

class TweenRunner;

// Control and settings shared by tweens and sequences; setters return the
// handle itself so calls chain.
template <class Self> class TweenControl {
public:
    // True while the tween exists: not yet ended, killed or completed.
    bool IsActive() const;
    bool IsPaused() const;

    // Ends it at once; with `complete` it first jumps to the end and runs its
    // on-complete. Without, no callback of it runs again.
    void Kill(bool complete = false);
    // Writes the final value, runs on-complete (once) and ends it.
    void Complete();
    void Pause();
    void Play();

    // Settings: best made before the first update.
    Self &SetEase(Ease ease);
    Self &SetEase(const KeyedCurve &curve);
    // count -1 loops forever; Yoyo plays every second loop backwards.
    Self &SetLoops(int count, LoopType type = LoopType::Restart);
    Self &SetDelay(float seconds);
    // Advance on unscaled time, so it runs while the game is paused.
    Self &SetIgnoreTimeScale(bool ignore = true);
    // Dies silently, without on-complete, the first update `isAlive` says false.
    Self &SetLink(std::function<bool()> isAlive);
    // The key that TweenRunner::KillAll matches.
    Self &SetTarget(const void *target);
    Self &OnComplete(std::function<void()> callback);
    // After every write while it runs.
    Self &OnUpdate(std::function<void()> callback);

    // One loop without delay, or every loop with it (an endless one counts once).
    float Duration(bool includeLoops = true) const;

    TweenRunner *Runner() const { return _runner; }
    bool operator==(const TweenControl &other) const {
        return _runner == other._runner && _id.slot == other._id.slot && _id.generation == other._id.generation;
    }

protected:
    TweenControl() = default;
    TweenControl(TweenRunner *runner, detail::TweenId id) : _runner(runner), _id(id) {}
    detail::TweenState *State() const;
    Self &Me() { return static_cast<Self &>(*this); }

    TweenRunner *_runner = nullptr;
    detail::TweenId _id;

    friend class TweenRunner;
};

// A single tween, delayed call or punch.
class Tween : public TweenControl<Tween> {
public:
    Tween() = default;

private:
    using TweenControl::TweenControl;
    friend class TweenRunner;
    friend class Sequence;
};

// A timeline of tweens and callbacks. Its layout is fixed once it starts:
// later additions are refused with a warning.
class Sequence : public TweenControl<Sequence> {
public:
    Sequence() = default;

    // A sequence nests in another like any tween.
    operator Tween() const { return Tween(_runner, _id); }

    // After everything added so far.
    Sequence &Append(const Tween &tween);
    // Together with the entry added last (at its start time).
    Sequence &Join(const Tween &tween);
    // At an absolute time of the sequence.
    Sequence &Insert(float time, const Tween &tween);
    Sequence &AppendInterval(float seconds);
    Sequence &AppendCallback(std::function<void()> callback);
    Sequence &InsertCallback(float time, std::function<void()> callback);

private:
    using TweenControl::TweenControl;
    friend class TweenRunner;
};

} // namespace engine

#include "engine/tween/TweenRunner.h"
