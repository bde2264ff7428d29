#pragma once
// Plays an animator controller on scaled game time: keeps its own parameter
// values, takes trigger transitions, and sends each clip event it passes (on
// every loop) to the receivers on its object. Disabled, it neither moves nor
// sends; enabled again (or re-activated) it restarts in the default state.
//
// The renderer reads CurrentClip(), NormalizedTime() and the float
// parameters to draw simple procedural motion.

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TypeRegistry;

class Animator final : public Component {
public:
    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    // The controller played; setting one restarts it in its default state.
    const AnimatorController *Controller() const { return _controller; }
    void SetController(const AnimatorController *controller);

    // Parameters by name or by StringToHash id. Names the controller lacks,
    // or of another type, change nothing and read as 0 / false. A trigger
    // stays set until a transition takes it.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    bool IsTriggerSet(std::string_view name) const;
    // A parameter with exactly this name, of any type.
    bool HasParameter(std::string_view name) const;

    // The controller's clips (empty without one).
    const std::vector<AnimationClip> &Clips() const;

    // Playback state.
    const AnimatorState *CurrentState() const;
    // "" without a controller.
    const std::string &CurrentStateName() const;
    const AnimationClip *CurrentClip() const;
    // Seconds into the current clip, and that as a fraction of its length.
    float ClipTime() const { return _clipTime; }
    float NormalizedTime() const;
    // Whole loops completed in the current state.
    int LoopCount() const { return _loopCount; }
    // The last trigger set that the controller has ("" before any).
    const std::string &LastTrigger() const { return _lastTrigger; }

    static void Register(TypeRegistry &registry);

protected:
    void OnEnable() override;
    void OnUpdate(float dt) override;

private:
    struct Value {
        float number = 0.0f; // float, int (whole) and bool (0 / 1) values
        bool isTriggerSet = false;
    };

    const AnimatorController::Compiled *Bound() const;
    void Restart();
    void EnterState(int state);
    int ParameterOfType(int index, AnimatorParameterType type) const;
    int IndexOf(std::string_view name) const;
    int IndexOf(int id) const;
    void SetNumber(int index, AnimatorParameterType type, float value);
    float GetNumber(int index, AnimatorParameterType type) const;
    void Trigger(int index);
    // Takes the first transition whose trigger is set; true when it did.
    bool TakeTransition();
    float EffectiveSpeed() const;
    // Moves the clip on by `delta` clip seconds, sending events on the way;
    // false when a receiver ended or restarted this animator.
    bool Advance(float delta);
    // Sends the clip's events in the time window; false as for Advance.
    bool SendEvents(float from, float to, bool includeFrom);

    const AnimatorController *_controller = nullptr;
    mutable const AnimatorController *_boundTo = nullptr;
    mutable std::vector<Value> _values;
    int _state = -1;
    float _clipTime = 0.0f;
    int _loopCount = 0;
    bool _isFresh = true;    // events at time 0 are still due
    bool _isHolding = false; // a finished clip that stays on its last frame
    unsigned _restarts = 0;  // tells a receiver's restart apart mid-update
    std::string _lastTrigger;
};

} // namespace engine
