/*
 * Builds tween sequences for counting numbers and repeating calls, and does the arithmetic for
 * timers and scattered icons. Both count-ups go through CountUp, which takes one function to add a
 * timed step and another to write the final value, so text and property differ only in those and
 * in step time. Sequences are created on the shared runner and returned to the caller. Texts are
 * held weakly, while a property is held by plain reference and must outlive its sequence.
 */
#include "game/ui_framework/AnimationUtils.h"

#include "game/ui_framework/UiViewExtensions.h"

#include "engine/scene/ObjectRef.h"
#include "engine/scene/Random.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace game {
namespace {

constexpr float kGoldenAngle = 1.618f;
constexpr float kGoldenShrink = 0.618047f;
constexpr float kTwoPi = 6.2831855f;

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

// Components of a span as whole days and the hours, minutes and seconds
// within them; negative spans give negative components.
int64_t Days(TimeSpan t) {
    // Integer division drops the remainder. A span of 90061 seconds splits into 1 day, 1 hour, 1
    // minute and 1 second.
    return t.count() / kTicksPerDay;
}
int64_t Hours(TimeSpan t) {
    return (t.count() / kTicksPerHour) % 24;
}
int64_t Minutes(TimeSpan t) {
    return (t.count() / kTicksPerMinute) % 60;
}
int64_t Seconds(TimeSpan t) {
    return (t.count() / kTicksPerSecond) % 60;
}

// A text the steps write into, held weakly: a destroyed text is skipped.
std::function<void(int)> TextWriter(engine::Text &text) {
    engine::ObjectRef<engine::Text> ref(text);
    return [ref](int value) {
        if (ref)
            ref->SetText(std::to_string(value));
    };
}

} // namespace

glm::vec3 AnimationUtils::GetInitialGoldenRatioPosition(glm::vec3 startPositionCoordinates, int i,
                                                        float initialPositionRadius) {
    // The random offset is drawn anew on each call, so items of one spread do not keep a fixed
    // angle between them.
    const float angle = static_cast<float>(i) * kGoldenAngle + engine::Random::Range(0.0f, kTwoPi);
    // With an initial radius of 100, items 0, 1 and 2 get about 100, 38.2 and -23.6; a negative
    // radius puts the point on the opposite side of the centre.
    const float radius = initialPositionRadius * (1.0f - kGoldenShrink * static_cast<float>(i));
    return {startPositionCoordinates.x + radius * std::cos(angle),
            startPositionCoordinates.y + radius * std::sin(angle), startPositionCoordinates.z};
}

engine::Sequence AnimationUtils::SetUiTextAnimation(engine::Text &text, int initValue, int amount,
                                                    std::function<void()> complete) {
    // This reference to the text is used only while CountUp builds the sequence; the callbacks
    // that run later hold the weak one from TextWriter.
    AddStep add = [&text](engine::Sequence &sequence, int i, int target) {
        AddUiTextAnimationAmount(sequence, text, i, target);
    };
    return CountUp(add, TextWriter(text), TextStepTime, initValue, amount, std::move(complete));
}

engine::Sequence &AnimationUtils::AddUiTextAnimationAmount(engine::Sequence &sequence, engine::Text &text, int i,
                                                           int target) {
    auto write = TextWriter(text);
    return sequence.InsertCallback(static_cast<float>(i) * TextStepTime, [write, target] { write(target); });
}

engine::Sequence AnimationUtils::SetPropertyAnimation(engine::ReactiveProperty<int> &property, int initValue,
                                                      int amount, std::function<void()> complete) {
    // The property is plain game state, not a scene object: its owner keeps it alive while it counts.
    AddStep add = [&property](engine::Sequence &sequence, int i, int target) {
        AddAnimationAmount(sequence, property, i, target);
    };
    return CountUp(
        add, [&property](int value) { property.SetValue(value); }, PropertyStepTime, initValue, amount,
        std::move(complete));
}

engine::Sequence &AnimationUtils::AddAnimationAmount(engine::Sequence &sequence,
                                                     engine::ReactiveProperty<int> &property, int i, int target) {
    return sequence.InsertCallback(static_cast<float>(i) * PropertyStepTime,
                                   [&property, target] { property.SetValue(target); });
}

engine::Sequence AnimationUtils::CountUp(const AddStep &add, Write write, float step, int initValue, int amount,
                                         std::function<void()> complete) {
    // Counting 100 up by 25 with a step of 0.1 s writes 100 to 109 at 0 to 0.9 s, then 125 at 1.0
    // s. Counting 5 down by 3 writes 5, 4, 3, then 2. An amount of 0 has no steps and only the
    // closing write.
    const int steps = std::min(std::abs(amount), MaxAmountAnimationCount);
    const int direction = amount < 0 ? -1 : 1;
    engine::Sequence sequence = UiViewExtensions::Runner().NewSequence();
    for (int i = 0; i < steps; ++i)
        add(sequence, i, initValue + direction * i);
    // Each step shows for one step's time; the total follows the last one.
    sequence.Insert(0.0f, UiViewExtensions::Runner().DelayedCall(static_cast<float>(steps) * step, [] {}));
    const int last = initValue + amount;
    // The final value is written before the caller's function runs, so that function already sees
    // the total.
    sequence.OnComplete([write, last, complete = std::move(complete)] {
        write(last);
        if (complete)
            complete();
    });
    return sequence;
}

engine::Sequence AnimationUtils::IntervalCallBack(int count, float interval, std::function<void()> callback,
                                                  std::function<void()> complete) {
    engine::Sequence sequence = UiViewExtensions::Runner().NewSequence();
    // The first call is at time 0, and a count of 0 or less adds none. Unlike CountUp, no closing
    // delay is added after the last call.
    for (int i = 0; i < count; ++i)
        sequence.InsertCallback(static_cast<float>(i) * interval, callback);
    if (complete)
        sequence.OnComplete(std::move(complete));
    return sequence;
}

TimeSpan AnimationUtils::UpdateAnimatedLeftTime(TimeSpan leftTime, TimeSpan endTime) {
    constexpr TimeSpan kDay(kTicksPerDay);
    constexpr TimeSpan kHour(kTicksPerHour);
    constexpr TimeSpan kMinute(kTicksPerMinute);
    constexpr TimeSpan kSecond(kTicksPerSecond);
    TimeSpan left = leftTime;
    // Each unit is compared on its own, using the span as already reduced above. From 3:20 towards
    // 1:05 the minutes drop to 2:20, then the seconds rule below takes off 5 and gives 2:15.
    if (Days(endTime) < Days(left))
        left -= kDay;
    if (Hours(endTime) < Hours(left))
        left -= kHour;
    if (Minutes(endTime) < Minutes(left))
        left -= kMinute;
    // The quick step of 5 seconds applies while both minutes and seconds are above zero. Otherwise
    // it is one second at a time, and only while the seconds exceed the target's: 0:20 towards
    // 0:05 gives 0:19.
    if (Seconds(left) > 0 && Minutes(left) > 0)
        left -= 5 * kSecond;
    else if (Seconds(endTime) < Seconds(left))
        left -= kSecond;
    return left;
}

} // namespace game
