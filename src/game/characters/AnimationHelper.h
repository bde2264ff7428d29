#pragma once
// Placeholder: relays an animation controller's events. The characters'
// owner replaces it.

#include "engine/scene/Component.h"

namespace engine {
class Animator;
class SignalBus;
} // namespace engine

namespace game {

class PoolController;

class AnimationHelper : public engine::Component {
public:
    virtual void Initialize(engine::Animator *animator, PoolController *poolController, engine::SignalBus *signalBus,
                            bool isCharacterView) {
        ++initializeCalls;
        (void)animator;
        (void)poolController;
        (void)signalBus;
        (void)isCharacterView;
    }

    int initializeCalls = 0;
};

} // namespace game
