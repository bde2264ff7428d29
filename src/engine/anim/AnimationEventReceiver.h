#pragma once
// Implemented by components that take the animation events of the animator
// on their object. Every enabled receiver on that object gets every event;
// each one picks the function names it knows.

namespace engine {

class Animator;
struct AnimationEvent;

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(Animator &animator, const AnimationEvent &event) = 0;
};

} // namespace engine
