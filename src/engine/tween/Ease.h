#pragma once
// The standard closed-form easing curves, and Easing: either one of them or
// a keyed curve, which is how a tween maps its time to progress.

#include "engine/tween/KeyedCurve.h"

#include <memory>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Tweens ease with OutQuad unless told otherwise; sequences run linearly so
// that inserted times are met exactly.
inline constexpr Ease kDefaultTweenEase = Ease::OutQuad;
inline constexpr Ease kDefaultSequenceEase = Ease::Linear;

// Progress for a normalised time; 0 and 1 map exactly to 0 and 1, values in
// between may overshoot for Back and Elastic.
float Evaluate(Ease ease, float t);

// Names as written in content ("Linear", "OutQuad", ...); unknown names give none.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

// A tween's easing: a named curve or a keyed curve spread over [0, 1]
// (its last key's time marks the end).
class Easing {
public:
    Easing(Ease ease = kDefaultTweenEase) : _ease(ease) {}
    explicit Easing(KeyedCurve curve);

    float Evaluate(float t) const;
    bool HasCurve() const { return _curve != nullptr; }
    Ease Named() const { return _ease; }

private:
    Ease _ease;
    std::shared_ptr<const KeyedCurve> _curve; // shared: tweens copy easings freely
};

} // namespace engine
