#pragma once
// Removes a destroyed building's remains: once enabled, the object destroys
// itself half a second (unscaled) before its animation's first clip ends.

#include "game/core/scenes/SceneObjectInjected.h"

namespace engine {
class Time;
class TypeRegistry;
} // namespace engine

namespace game {

class BuildingDestroyHelper final : public SceneObjectInjected {
public:
    static constexpr float kLeadTime = 0.5f;

    static void RegisterType(engine::TypeRegistry &registry);

    // The clocks; without them the wait counts game time.
    void Construct(engine::Time &time) { _time = &time; }

protected:
    void OnEnable() override;
    void OnUpdate(float dt) override;

private:
    const engine::Time *_time = nullptr;
    float _remaining = 0.0f;
    bool _isArmed = false;
};

} // namespace game
