#pragma once
// Internal record of one tween or sequence, owned by the TweenRunner. Game
// code holds Tween handles, never these.

#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

enum class LoopType { Restart, Yoyo };

namespace detail {

// What a value tween writes: reads its start once, then writes a value for
// each eased progress.
class ITweenBody {
public:
    virtual ~ITweenBody() = default;
    virtual void Begin() {}
    virtual void Apply(float progress) = 0;
};

struct TweenId {
    uint32_t slot = 0;
    uint32_t generation = 0; // 0 is never issued: a default id names nothing
};

// One timed item of a sequence: a nested tween or a callback.
struct SequenceEntry {
    float start = 0.0f;
    TweenId child;
    std::function<void()> callback;
};

struct TweenState {
    TweenId id;
    bool isSequence = false;

    // Settings.
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1; // -1 loops forever
    LoopType loopType = LoopType::Restart;
    Easing easing;
    bool ignoreTimeScale = false;
    bool paused = false;
    std::function<bool()> isLinkAlive; // empty: tied to nothing
    const void *target = nullptr;      // key for KillAll
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::unique_ptr<ITweenBody> body;

    // Sequence layout.
    std::vector<SequenceEntry> entries;
    float lastEntryStart = 0.0f; // where Join places the next entry

    // Run state.
    bool alive = true;
    bool nested = false;     // owned by a sequence, not advanced by the runner
    bool started = false;    // past its delay; start values read
    bool finished = false;   // on-complete has run
    float elapsed = 0.0f;    // top level: time advanced so far, delay included
    float lastTime = -1.0f;  // nested: last time rendered, < 0 before the first
    int lastLoop = -1;       // loop last rendered
    float lastLocal = -1.0f; // sequences: local time last rendered

    // Duration of one pass through all loops, delay included; an endless
    // tween counts one loop.
    float FullDuration() const { return delay + duration * static_cast<float>(loops < 0 ? 1 : loops); }
};

} // namespace detail
} // namespace engine
