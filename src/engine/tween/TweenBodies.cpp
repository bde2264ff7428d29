/*
 * Punches a vec3 around the value read in Begin: Begin must run before Apply, or the swings centre
 * on zero, and without a setter nothing is written.
 */
#include "engine/tween/TweenBodies.h"

#include <algorithm>
#include <numbers>

namespace engine::detail {

PunchBody::PunchBody(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 punch,
                     int vibrato, float elasticity)
    : _getter(std::move(getter)), _setter(std::move(setter)), _punch(punch),
      _vibrato(static_cast<float>(std::max(vibrato, 1))), _elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {}

void PunchBody::Begin() {
    if (_getter) {
        _start = _getter();
    }
}

void PunchBody::Apply(float progress) {
    if (!_setter) {
        return;
    }
    // The end, and any time a loop wraps, sits exactly on the start.
    if (progress <= 0.0f || progress >= 1.0f) {
        _setter(_start);
        return;
    }
    // With vibrato 10, progress 0.05 gives wave 1 and writes start + 0.95 * punch; 0.15 gives -1,
    // scaled by elasticity and 0.85.
    float wave = std::sin(progress * _vibrato * std::numbers::pi_v<float>);
    if (wave < 0.0f) {
        wave *= _elasticity;
    }
    _setter(_start + _punch * (wave * (1.0f - progress)));
}

} // namespace engine::detail
