#pragma once
// A scene world with the animation types registered, stepped frame by frame
// on a game clock the tests can read.

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace anim_test {

using namespace engine;

// Notes every animation event with the game time it arrived at.
class EventLog : public Component, public IAnimationEventReceiver {
public:
    struct Seen {
        double at;
        std::string function;
        std::string text;
    };
    const double *clock = nullptr;
    std::vector<Seen> seen;
    std::function<void(EventLog &, const AnimationEvent &)> onEvent;

    void OnAnimationEvent(Animator &, const AnimationEvent &event) override {
        seen.push_back({clock ? *clock : 0.0, event.functionName, event.stringParameter});
        if (onEvent)
            onEvent(*this, event);
    }
    int Count(const std::string &function) const {
        int count = 0;
        for (const Seen &s : seen)
            count += s.function == function ? 1 : 0;
        return count;
    }
};

struct World {
    TypeRegistry registry;
    MemoryContentFiles files;
    Resources resources{files, registry};
    std::unique_ptr<SceneManager> scenes = std::make_unique<SceneManager>(resources);
    double now = 0.0; // game time at the end of the last frame

    World() {
        RegisterAnimTypes(registry);
        registry.Type<EventLog>("EventLog");
    }

    void Frame(float dt) {
        now += dt;
        scenes->Update(dt);
        scenes->LateUpdate(dt);
        scenes->EndOfFrame();
    }
    void Run(float seconds, float dt) {
        int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i)
            Frame(dt);
    }
};

} // namespace anim_test
