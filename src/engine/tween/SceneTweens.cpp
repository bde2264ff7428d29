/*
 * Builds tweens that move, scale and rotate a Transform through a TweenRunner. Each one reads and
 * writes through an ObjectRef rather than a raw reference, so its callbacks can find the transform
 * gone and do nothing. Bind then links the tween to the owning object and marks the transform as
 * its target, which is the key KillTweensOf uses later. Positions and scales are tweened as
 * values, while rotations are tweened as progress along a path fixed at the start.
 */
#include "engine/tween/SceneTweens.h"

#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <memory>

namespace engine {

namespace {

// The returned check holds only a weak view of the object: it captures the ref by value and turns
// false once the ref no longer resolves.
std::function<bool()> AliveCheck(SceneObject &object) {
    ObjectRef<SceneObject> ref(&object);
    return [ref] { return ref.Get() != nullptr; };
}

// Ties a transform tween to its object and marks the transform as its target.
Tween Bind(Tween tween, Transform &transform) {
    tween.SetLink(AliveCheck(transform.GameObject())).SetTarget(&transform);
    return tween;
}

// Each setter resolves the transform again: a callback earlier in the same
// update may have destroyed it.
template <class Read, class Write>
Tween VectorTween(TweenRunner &runner, Transform &transform, const glm::vec3 &end, float duration, Read read,
                  Write write) {
    ObjectRef<Transform> ref(&transform);
    auto getter = [ref, read]() -> glm::vec3 {
        auto *t = ref.Get();
        // The zero vector is only a placeholder for a lost transform; the setter below then writes
        // nothing.
        return t ? read(*t) : glm::vec3(0.0f);
    };
    auto setter = [ref, write](glm::vec3 value) {
        if (auto *t = ref.Get()) {
            write(*t, value);
        }
    };
    return Bind(runner.To<glm::vec3>(getter, setter, end, duration), transform);
}

// Wraps the difference into the range above -180 up to and including 180. From 350 to 10, fmod
// leaves -340, and adding 360 gives a turn of +20. An exact half turn comes out as +180 in either
// direction.
float ShortestDelta(float from, float to) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    } else if (delta <= -180.0f) {
        delta += 360.0f;
    }
    return delta;
}

// Tweens a progress from 0 to 1 instead of the angles, so each axis can take its shorter way
// round. The final angles equal the target up to whole turns: going from 350 to 10 ends by writing
// 370.
template <class Read, class Write>
Tween EulerTween(TweenRunner &runner, Transform &transform, const glm::vec3 &eulerDegrees, float duration, Read read,
                 Write write) {
    struct Path {
        glm::vec3 from{0.0f};
        glm::vec3 delta{0.0f};
    };
    // Shared because the getter fills the path and the setter reads it, and each lambda holds its
    // own copy of the pointer.
    auto path = std::make_shared<Path>();
    ObjectRef<Transform> ref(&transform);
    // The progress getter runs once, at the start: that is when the path is fixed.
    auto begin = [ref, read, path, eulerDegrees]() -> float {
        if (auto *t = ref.Get()) {
            path->from = read(*t);
            for (int axis = 0; axis < 3; ++axis) {
                path->delta[axis] = ShortestDelta(path->from[axis], eulerDegrees[axis]);
            }
        }
        // Progress starts at 0 even when the transform is gone.
        return 0.0f;
    };
    auto setter = [ref, write, path](float progress) {
        if (auto *t = ref.Get()) {
            write(*t, path->from + path->delta * progress);
        }
    };
    return Bind(runner.To<float>(begin, setter, 1.0f, duration), transform);
}

} // namespace

Tween MoveTo(TweenRunner &runner, Transform &transform, const glm::vec3 &position, float duration) {
    return VectorTween(
        runner, transform, position, duration, [](const Transform &t) { return t.Position(); },
        [](Transform &t, const glm::vec3 &v) { t.SetPosition(v); });
}

Tween LocalMoveTo(TweenRunner &runner, Transform &transform, const glm::vec3 &localPosition, float duration) {
    return VectorTween(
        runner, transform, localPosition, duration, [](const Transform &t) { return t.LocalPosition(); },
        [](Transform &t, const glm::vec3 &v) { t.SetLocalPosition(v); });
}

Tween ScaleTo(TweenRunner &runner, Transform &transform, float scale, float duration) {
    return VectorTween(
        runner, transform, glm::vec3(scale), duration, [](const Transform &t) { return t.LocalScale(); },
        [](Transform &t, const glm::vec3 &v) { t.SetLocalScale(v); });
}

Tween ScaleYTo(TweenRunner &runner, Transform &transform, float scaleY, float duration) {
    ObjectRef<Transform> ref(&transform);
    auto getter = [ref]() -> float {
        auto *t = ref.Get();
        return t ? t->LocalScale().y : 0.0f;
    };
    // Reads the current scale on every update and replaces only y, so changes made to x and z
    // while the tween runs are kept.
    auto setter = [ref](float y) {
        if (auto *t = ref.Get()) {
            glm::vec3 scale = t->LocalScale();
            scale.y = y;
            t->SetLocalScale(scale);
        }
    };
    return Bind(runner.To<float>(getter, setter, scaleY, duration), transform);
}

Tween RotateTo(TweenRunner &runner, Transform &transform, const glm::vec3 &eulerDegrees, float duration) {
    return EulerTween(
        runner, transform, eulerDegrees, duration, [](const Transform &t) { return t.EulerAngles(); },
        [](Transform &t, const glm::vec3 &v) { t.SetEulerAngles(v); });
}

Tween LocalRotateTo(TweenRunner &runner, Transform &transform, const glm::vec3 &eulerDegrees, float duration) {
    return EulerTween(
        runner, transform, eulerDegrees, duration, [](const Transform &t) { return t.LocalEulerAngles(); },
        [](Transform &t, const glm::vec3 &v) { t.SetLocalEulerAngles(v); });
}

// Unlike ScaleTo, it passes no end scale: the punch vector goes to the runner together with the
// vibrato and elasticity settings.
Tween PunchScale(TweenRunner &runner, Transform &transform, const glm::vec3 &punch, float duration, int vibrato,
                 float elasticity) {
    ObjectRef<Transform> ref(&transform);
    auto getter = [ref]() -> glm::vec3 {
        auto *t = ref.Get();
        return t ? t->LocalScale() : glm::vec3(1.0f);
    };
    auto setter = [ref](glm::vec3 scale) {
        if (auto *t = ref.Get()) {
            t->SetLocalScale(scale);
        }
    };
    return Bind(runner.Punch(getter, setter, punch, duration, vibrato, elasticity), transform);
}

// Sets the link only. Unlike Bind it names no target, so a tween tied this way is not marked with
// the object's transform.
Tween &TieTo(Tween &tween, SceneObject &object) {
    return tween.SetLink(AliveCheck(object));
}

Sequence &TieTo(Sequence &sequence, SceneObject &object) {
    return sequence.SetLink(AliveCheck(object));
}

// Passes the transform's address, the same pointer Bind gave to SetTarget; the transform itself is
// not read here.
int KillTweensOf(TweenRunner &runner, const Transform &transform, bool complete) {
    return runner.KillAll(&transform, complete);
}

} // namespace engine
