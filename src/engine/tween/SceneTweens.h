#pragma once
// Tweens of scene objects, built on the runner's setter tweens. Each one
// reads and writes its transform through a weak reference, is tied to the
// transform's object (it dies silently when the object is destroyed) and has
// the transform as its target, so KillTweensOf ends all of them at once.
//
// Anchored moves, alpha and field of view go through the setter forms
// (TweenRunner::To<glm::vec2> / To<float>) on the UI rect or camera.

#include "engine/tween/TweenRunner.h"

#include <glm/vec3.hpp>

namespace engine {

class SceneObject;
class Transform;

// Moves
Tween MoveTo(TweenRunner &runner, Transform &transform, const glm::vec3 &position, float duration);
Tween LocalMoveTo(TweenRunner &runner, Transform &transform, const glm::vec3 &localPosition, float duration);

// Local scale: all axes to one value, or Y alone.
Tween ScaleTo(TweenRunner &runner, Transform &transform, float scale, float duration);
Tween ScaleYTo(TweenRunner &runner, Transform &transform, float scaleY, float duration);

// Euler angles in degrees, each axis the short way round.
Tween RotateTo(TweenRunner &runner, Transform &transform, const glm::vec3 &eulerDegrees, float duration);
Tween LocalRotateTo(TweenRunner &runner, Transform &transform, const glm::vec3 &eulerDegrees, float duration);

// Punches the local scale and ends exactly on the scale it started from.
Tween PunchScale(TweenRunner &runner, Transform &transform, const glm::vec3 &punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);

// Ties any tween or sequence to an object: it dies with it, silently.
Tween &TieTo(Tween &tween, SceneObject &object);
Sequence &TieTo(Sequence &sequence, SceneObject &object);

// Ends every tween whose target is the transform; returns how many.
int KillTweensOf(TweenRunner &runner, const Transform &transform, bool complete = false);

} // namespace engine
