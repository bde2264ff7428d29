#pragma once
// Number and position helpers of the UI: count-up steps of a text or an
// observable number, calls at intervals, the countdown step of a timer text
// and the scatter positions of flying icons. Tweens run on scaled time on
// TweenRunner::Main().

#include "engine/reactive/ReactiveProperty.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <ratio>

namespace engine {
class Text;
}

namespace game {

// A time span in 100-nanosecond ticks.
using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

class AnimationUtils {
public:
    static constexpr int MaxAmountAnimationCount = 10; // the most intermediate steps of a count-up
    static constexpr float TextStepTime = 0.1f;
    static constexpr float PropertyStepTime = 0.15f;

    // The i-th of a spread of items in the X/Y plane around `startPositionCoordinates`,
    // at a random angle; the radius shrinks with i (and turns negative from i = 2 on).
    static glm::vec3 GetInitialGoldenRatioPosition(glm::vec3 startPositionCoordinates, int i,
                                                   float initialPositionRadius);

    // Writes initValue, initValue ± 1, ... (at most 10 steps, one per 0.1 s),
    // then initValue + amount, then runs `complete`.
    static engine::Sequence SetUiTextAnimation(engine::Text &text, int initValue, int amount,
                                               std::function<void()> complete);
    // Step i writes `target` at i × 0.1 s.
    static engine::Sequence &AddUiTextAnimationAmount(engine::Sequence &sequence, engine::Text &text, int i,
                                                      int target);
    // The same on an observable number, 0.15 s apart.
    static engine::Sequence SetPropertyAnimation(engine::ReactiveProperty<int> &property, int initValue, int amount,
                                                 std::function<void()> complete);
    static engine::Sequence &AddAnimationAmount(engine::Sequence &sequence, engine::ReactiveProperty<int> &property,
                                                int i, int target);

    // `callback` `count` times, at 0, interval, 2 × interval, ...; then `complete`.
    static engine::Sequence IntervalCallBack(int count, float interval, std::function<void()> callback,
                                             std::function<void()> complete);

    // One step of an animated countdown from `leftTime` towards `endTime`.
    static TimeSpan UpdateAnimatedLeftTime(TimeSpan leftTime, TimeSpan endTime);

private:
    using AddStep = std::function<void(engine::Sequence &, int, int)>;
    using Write = std::function<void(int)>;
    static engine::Sequence CountUp(const AddStep &add, Write write, float step, int initValue, int amount,
                                    std::function<void()> complete);
};

} // namespace game
