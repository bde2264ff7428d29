#pragma once
// Plays an authored timeline of calls: at each call's time (scaled game
// seconds from `Play()`) the named method runs on every component of the
// call's object that knows it (see ITimelineReceiver). The timeline stops
// after its duration, or after its last call when the duration is 0. It
// moves only while the player is enabled on an active object.

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <string>
#include <vector>

namespace engine {

class SceneObject;
class TypeRegistry;

struct TimelineCall {
    float time = 0.0f;
    // The object whose components are called; none: the player's own object.
    ObjectRef<SceneObject> target;
    std::string method;
};

class TimelinePlayer final : public Component {
public:
    // From the start; a running play starts over.
    void Play();
    // Ends the play; calls not reached yet do not run.
    void Stop();
    bool IsPlaying() const { return _isPlaying; }
    // Seconds since Play().
    float Time() const { return static_cast<float>(_time); }
    float Duration() const;

    const std::vector<TimelineCall> &Calls() const { return _calls; }
    void AddCall(TimelineCall call) { _calls.push_back(std::move(call)); }
    void SetDuration(float seconds) { _duration = seconds; }

    static void Register(TypeRegistry &registry);

protected:
    void OnUpdate(float dt) override;

private:
    // Runs one call on its object's receivers; logs when none knows it.
    void Run(const TimelineCall &call);

    std::vector<TimelineCall> _calls;
    float _duration = 0.0f;
    bool _isPlaying = false;
    bool _isFresh = false; // calls at time 0 are still due
    double _time = 0.0;
    unsigned _plays = 0;
};

} // namespace engine
