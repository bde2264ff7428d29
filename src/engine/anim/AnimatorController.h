#pragma once
// An animator controller as content: parameters, clips with their events,
// states that play clips, and trigger transitions between states. It holds
// data only; each `Animator` plays it with its own parameter values.
//
//     {"type": "AnimatorController", "fields": {
//       "parameters": [{"name": "attack", "type": "Trigger"},
//                      {"name": "AttackSpeedMultiplier", "type": "Float", "defaultValue": 1}],
//       "clips": [{"name": "Idle", "length": 1, "loop": true},
//                 {"name": "Attack", "length": 1, "events": [{"time": 0.4, "functionName": "AttackEvent"}]}],
//       "states": [{"name": "Idle", "clip": "Idle"},
//                  {"name": "Attack", "clip": "Attack", "speedParameter": "AttackSpeedMultiplier"}],
//       "defaultState": "Idle",
//       "transitions": [{"from": "", "to": "Attack", "trigger": "attack"}]}}

#include "engine/scene/Asset.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ContentReport;
class TypeRegistry;

enum class AnimatorParameterType { Trigger, Float, Bool, Int };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    // The start value: the float itself, an int rounded, a bool when not 0.
    float defaultValue = 0.0f;
};

// A call a clip makes at one of its times. Receivers on the animator's
// object get it (see IAnimationEventReceiver).
struct AnimationEvent {
    float time = 0.0f; // seconds into the clip
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
    const Asset *objectParameter = nullptr; // e.g. an effect template or a sound definition
};

struct AnimationClip {
    std::string name;
    float length = 1.0f; // seconds at speed 1
    bool loop = false;
    std::vector<AnimationEvent> events;
};

struct AnimatorState {
    std::string name;
    std::string clip;
    float speed = 1.0f;
    // A float parameter multiplying the speed; "" for none.
    std::string speedParameter;
    // Where a clip that does not loop goes when it ends; "" is the default
    // state. A state that would go to itself holds its last frame.
    std::string next;
};

// Taken when its trigger is set while the animator is in `from` (or in any
// state when `from` is ""). Taking it uses the trigger up.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string trigger;
};

class AnimatorController final : public Asset {
public:
    // The names resolved to indices, built on first use; -1 is none. Edit a
    // controller before it is first played.
    struct Compiled {
        int defaultState = -1;
        std::vector<int> parameterHashes;
        std::vector<int> stateClip;           // per state
        std::vector<int> stateSpeedParameter; // per state, a Float parameter
        std::vector<int> stateNext;           // per state
        struct Transition {
            int from = -1; // -1: any state
            int to = -1;
            int trigger = -1;
        };
        std::vector<Transition> anyStateTransitions;     // authored order
        std::vector<Transition> stateTransitions;        // authored order
        std::vector<std::vector<size_t>> clipEventOrder; // per clip: event indices by time
    };

    const std::vector<AnimatorParameter> &Parameters() const { return _parameters; }
    const std::vector<AnimationClip> &Clips() const { return _clips; }
    const std::vector<AnimatorState> &States() const { return _states; }
    const std::vector<AnimatorTransition> &Transitions() const { return _transitions; }
    const std::string &DefaultStateName() const { return _defaultState; }

    int FindParameter(std::string_view name) const;
    int FindParameter(int hash) const;
    int FindState(std::string_view name) const;
    int FindClip(std::string_view name) const;

    const Compiled &Compile() const;

    // Adds every problem of the data to the report, for the shipped-content
    // check; players log the same problems once when they first compile it.
    void Check(ContentReport &report) const;

    // Building in code (tools, tests).
    void AddParameter(AnimatorParameter parameter) { _parameters.push_back(std::move(parameter)); }
    void AddClip(AnimationClip clip) { _clips.push_back(std::move(clip)); }
    void AddState(AnimatorState state) { _states.push_back(std::move(state)); }
    void AddTransition(AnimatorTransition transition) { _transitions.push_back(std::move(transition)); }
    void SetDefaultState(std::string name) { _defaultState = std::move(name); }

    static void Register(TypeRegistry &registry);

private:
    // Each problem as (JSON pointer, message).
    std::vector<std::pair<std::string, std::string>> Problems() const;

    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimationClip> _clips;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    std::string _defaultState; // "": the first state
    mutable std::unique_ptr<Compiled> _compiled;
};

// The id used by the hashed parameter setters: FNV-1a of the name.
int AnimatorStringToHash(std::string_view name);

} // namespace engine
