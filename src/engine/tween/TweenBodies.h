#pragma once
// The value writers behind the runner's tween kinds: a lerp between a start
// and an end, and a punch that shakes around a start and comes back to it.

#include "engine/tween/TweenState.h"

#include <glm/vec3.hpp>

#include <cmath>
#include <functional>
#include <type_traits>

namespace engine::detail {

template <class T> T LerpValue(const T &from, const T &to, float progress) {
    if constexpr (std::is_integral_v<T>) {
        const float value = static_cast<float>(from) + static_cast<float>(to - from) * progress;
        return static_cast<T>(std::nearbyint(value)); // half-to-even
    } else {
        return from + (to - from) * progress;
    }
}

template <class T> class LerpBody final : public ITweenBody {
public:
    // Without a getter the start is `from`; with one it is read at the start.
    LerpBody(std::function<T()> getter, std::function<void(T)> setter, T from, T to)
        : _getter(std::move(getter)), _setter(std::move(setter)), _from(from), _to(to) {}

    void Begin() override {
        if (_getter) {
            _from = _getter();
        }
    }

    void Apply(float progress) override {
        if (!_setter) {
            return;
        }
        // The ends are written exactly, not as from + (to - from) * 1.
        if (progress == 0.0f) {
            _setter(_from);
        } else if (progress == 1.0f) {
            _setter(_to);
        } else {
            _setter(LerpValue(_from, _to, progress));
        }
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _from;
    T _to;
};

// Shakes `vibrato` half-waves around the start with a strength that falls to
// zero; elasticity scales the swings past the start (0: never crosses it).
class PunchBody final : public ITweenBody {
public:
    PunchBody(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 punch, int vibrato,
              float elasticity);

    void Begin() override;
    void Apply(float progress) override;

private:
    std::function<glm::vec3()> _getter;
    std::function<void(glm::vec3)> _setter;
    glm::vec3 _punch;
    glm::vec3 _start{0.0f};
    float _vibrato;
    float _elasticity;
};

} // namespace engine::detail
