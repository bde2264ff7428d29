/*
 * Evaluates a float curve from keys that the constructor and AddKey keep sorted by time. Evaluate
 * relies on that order for its binary search, then blends the two surrounding keys with Hermite.
 */
#include "engine/tween/KeyedCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool EarlierKey(const CurveKey &a, const CurveKey &b) {
    return a.time < b.time;
}

float Hermite(const CurveKey &a, const CurveKey &b, float time) {
    const float span = b.time - a.time;
    if (span <= 0.0f) {
        return b.value;
    }
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) {
        return a.value;
    }
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor span. Keys
    // (0, 0) and (2, 10) with slopes 5 give 1.25 + 5 - 1.25 = 5 at time 1.
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

} // namespace

KeyedCurve::KeyedCurve(std::vector<CurveKey> keys) : _keys(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order and form a jump.
    std::stable_sort(_keys.begin(), _keys.end(), EarlierKey);
}

KeyedCurve KeyedCurve::Constant(float value) {
    return KeyedCurve({{0.0f, value, 0.0f, 0.0f}, {1.0f, value, 0.0f, 0.0f}});
}

KeyedCurve KeyedCurve::Linear(float from, float to) {
    const float slope = to - from;
    return KeyedCurve({{0.0f, from, slope, slope}, {1.0f, to, slope, slope}});
}

void KeyedCurve::AddKey(const CurveKey &key) {
    auto at = std::upper_bound(_keys.begin(), _keys.end(), key, EarlierKey);
    _keys.insert(at, key);
}

float KeyedCurve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0.0f;
    }
    if (time <= _keys.front().time) {
        return _keys.front().value;
    }
    if (time >= _keys.back().time) {
        return _keys.back().value;
    }
    CurveKey probe;
    probe.time = time;
    // Finds the first key strictly later than time; the end checks above guarantee a key on both
    // sides.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), probe, EarlierKey);
    return Hermite(*(next - 1), *next, time);
}

} // namespace engine
