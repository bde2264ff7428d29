#pragma once
// Implemented by components that want the trigger contacts of their object's colliders.

namespace engine {

class Collider;

class ITriggerReceiver {
public:
    virtual ~ITriggerReceiver() = default;
    // `other` is the collider on the other object of the pair.
    virtual void OnTriggerEnter(Collider &other) = 0;
    virtual void OnTriggerExit(Collider &other) = 0;
};

} // namespace engine
