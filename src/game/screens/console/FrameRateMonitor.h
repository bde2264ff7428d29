#pragma once
// Frames per second over unscaled time, written into its text twice a
// second. Its object stays off until the console's settings tab turns it on.

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

namespace engine {
class Text;
class TypeRegistry;
} // namespace engine

namespace game {

class FrameRateMonitor : public engine::Component {
public:
    static constexpr float kPeriod = 0.5f;

    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Text> text; // may be none

    // The rate of the last whole period; 0 before the first.
    float FramesPerSecond() const { return _framesPerSecond; }
    // One frame that took `unscaledDt` seconds.
    void Count(float unscaledDt);

private:
    void OnUpdate(float dt) override;

    float _elapsed = 0.0f;
    int _frames = 0;
    float _framesPerSecond = 0.0f;
};

} // namespace game
