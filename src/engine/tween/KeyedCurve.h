#pragma once
// A float curve made of keys (time, value, in and out tangents), evaluated
// with cubic Hermite segments and held flat before the first key and after
// the last. Content uses it for arc heights, scale profiles and eases.

#include <vector>

namespace engine {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;  // slope arriving at the key
    float outTangent = 0.0f; // slope leaving the key
};

class KeyedCurve {
public:
    KeyedCurve() = default;
    // Keys may come in any order; they are kept sorted by time.
    explicit KeyedCurve(std::vector<CurveKey> keys);

    // The two keys (0, value) and (1, value): "constant 1" is Constant(1).
    static KeyedCurve Constant(float value);
    // A straight line from (0, from) to (1, to).
    static KeyedCurve Linear(float from, float to);

    void AddKey(const CurveKey &key);
    const std::vector<CurveKey> &Keys() const { return _keys; }
    bool IsEmpty() const { return _keys.empty(); }

    // The value at a time; an empty curve reads 0. An infinite tangent on
    // either side of a segment holds the segment's first value (a step).
    float Evaluate(float time) const;

private:
    std::vector<CurveKey> _keys;
};

} // namespace engine
