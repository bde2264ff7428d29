/*
 * Turns authored tables that refer to each other by name into index lists an animator can follow
 * directly. Compile does this on first use and keeps the result; once it is set, the tables are
 * not looked at again. Problems checks the same references and lists the broken ones with their
 * place in the content, which Compile logs and Check adds to a report. A broken reference does not
 * stop compilation: it becomes -1, or its transition is left out.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/kernel/Log.h"
#include "engine/scene/ContentReport.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace engine {

// FNV-1a over the bytes, case-sensitive, with unsigned arithmetic that wraps at 32 bits. The
// result may be negative, so a negative id is not an error.
int AnimatorStringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        // The cast keeps bytes above 127 from being sign-extended, so the hash is the same whether
        // char is signed or not.
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// Exact match; with duplicate names the first wins, and -1 means none.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Hashes stand in parameter order, so the position found is the parameter's index. This overload
// calls Compile and so must not be used while compiling; the name overload is free of that.
int AnimatorController::FindParameter(int hash) const {
    const auto &hashes = Compile().parameterHashes;
    auto it = std::find(hashes.begin(), hashes.end(), hash);
    return it == hashes.end() ? -1 : static_cast<int>(it - hashes.begin());
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindClip(std::string_view name) const {
    for (size_t i = 0; i < _clips.size(); ++i) {
        if (_clips[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

const AnimatorController::Compiled &AnimatorController::Compile() const {
    if (_compiled)
        return *_compiled;
    auto compiled = std::make_unique<Compiled>();
    for (const AnimatorParameter &parameter : _parameters) {
        compiled->parameterHashes.push_back(AnimatorStringToHash(parameter.name));
    }
    // No default name means the first state. The result is -1 when there are no states or the name
    // is unknown.
    compiled->defaultState = _defaultState.empty() ? (_states.empty() ? -1 : 0) : FindState(_defaultState);
    for (const AnimatorState &state : _states) {
        // Each state adds one entry to every state list, even for a failed lookup, so a state's
        // index fits all of them.
        compiled->stateClip.push_back(FindClip(state.clip));
        int speed = state.speedParameter.empty() ? -1 : FindParameter(state.speedParameter);
        // A speed parameter of another type is treated as absent, leaving the state's own speed in
        // force.
        if (speed >= 0 && _parameters[static_cast<size_t>(speed)].type != AnimatorParameterType::Float)
            speed = -1;
        compiled->stateSpeedParameter.push_back(speed);
        // An empty next leads to the default state, while an unknown name gives -1, which makes a
        // finished clip hold.
        compiled->stateNext.push_back(state.next.empty() ? compiled->defaultState : FindState(state.next));
    }
    for (const AnimatorTransition &authored : _transitions) {
        Compiled::Transition transition;
        // Here -1 can mean either any state or an unknown name, so fromKnown below has to tell
        // them apart.
        transition.from = authored.from.empty() ? -1 : FindState(authored.from);
        transition.to = FindState(authored.to);
        transition.trigger = FindParameter(authored.trigger);
        bool isTrigger = transition.trigger >= 0 &&
                         _parameters[static_cast<size_t>(transition.trigger)].type == AnimatorParameterType::Trigger;
        bool fromKnown = authored.from.empty() || transition.from >= 0;
        // Animators index their values and states with these numbers unchecked, so a row with a
        // bad target, trigger or source must not get through.
        if (transition.to < 0 || !isTrigger || !fromKnown)
            continue; // reported below
        (authored.from.empty() ? compiled->anyStateTransitions : compiled->stateTransitions).push_back(transition);
    }
    for (const AnimationClip &clip : _clips) {
        // Sorts indices and leaves the events in authored order. The stable sort keeps events of
        // equal time in that order too: times 0.5, 0.2, 0.5 give 1, 0, 2.
        std::vector<size_t> order(clip.events.size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return clip.events[a].time < clip.events[b].time; });
        compiled->clipEventOrder.push_back(std::move(order));
    }
    // Logged once per controller, since later calls return the cached result. _compiled is still
    // unset here, so a call back into Compile from Problems would recurse without end.
    for (const auto &[pointer, message] : Problems()) {
        Log::ErrorF("AnimatorController", "{0} {1}: {2}",
                    Path().empty() ? (Name().empty() ? "(built in code)" : Name()) : Path(), pointer, message);
    }
    _compiled = std::move(compiled);
    return *_compiled;
}

// Pairs of a JSON pointer and a message, empty when nothing is wrong. It neither logs nor changes
// the controller. Its tests mirror the lookups in Compile, so a rule changed in one belongs in the
// other.
std::vector<std::pair<std::string, std::string>> AnimatorController::Problems() const {
    std::vector<std::pair<std::string, std::string>> problems;
    auto add = [&](std::string pointer, std::string message) {
        problems.emplace_back(std::move(pointer), std::move(message));
    };
    std::set<int> hashes;
    for (size_t i = 0; i < _parameters.size(); ++i) {
        // The insert fails when the id is already present, so the later parameter of a clashing
        // pair is the one reported.
        if (!hashes.insert(AnimatorStringToHash(_parameters[i].name)).second) {
            add("/fields/parameters/" + std::to_string(i) + "/name",
                "parameter \"" + _parameters[i].name + "\" is listed twice or shares its id with another");
        }
    }
    for (size_t i = 0; i < _clips.size(); ++i) {
        const AnimationClip &clip = _clips[i];
        std::string at = "/fields/clips/" + std::to_string(i);
        // The negated test reports a NaN length as well.
        if (!(clip.length > 0.0f))
            add(at + "/length", "a clip needs a length above 0");
        for (size_t e = 0; e < clip.events.size(); ++e) {
            float time = clip.events[e].time;
            // Both ends are allowed. In a clip of length 1, an event at 1.5 would never be sent,
            // because no playback window reaches past 1.
            if (time < 0.0f || time > clip.length) {
                add(at + "/events/" + std::to_string(e) + "/time", "event time is outside the clip");
            }
        }
    }
    if (_states.empty())
        add("/fields/states", "a controller needs at least one state");
    if (!_defaultState.empty() && FindState(_defaultState) < 0) {
        add("/fields/defaultState", "no state is named \"" + _defaultState + "\"");
    }
    for (size_t i = 0; i < _states.size(); ++i) {
        const AnimatorState &state = _states[i];
        std::string at = "/fields/states/" + std::to_string(i);
        // A clip is required, so an empty name is looked up like any other, unlike the optional
        // speedParameter and next.
        if (FindClip(state.clip) < 0)
            add(at + "/clip", "no clip is named \"" + state.clip + "\"");
        if (!state.speedParameter.empty()) {
            int speed = FindParameter(state.speedParameter);
            if (speed < 0 || _parameters[static_cast<size_t>(speed)].type != AnimatorParameterType::Float) {
                add(at + "/speedParameter", "no float parameter is named \"" + state.speedParameter + "\"");
            }
        }
        if (!state.next.empty() && FindState(state.next) < 0) {
            add(at + "/next", "no state is named \"" + state.next + "\"");
        }
    }
    for (size_t i = 0; i < _transitions.size(); ++i) {
        const AnimatorTransition &transition = _transitions[i];
        std::string at = "/fields/transitions/" + std::to_string(i);
        // Only the source may be empty, meaning any state. The three checks are independent, so
        // one row can yield three entries.
        if (!transition.from.empty() && FindState(transition.from) < 0) {
            add(at + "/from", "no state is named \"" + transition.from + "\"");
        }
        if (FindState(transition.to) < 0)
            add(at + "/to", "no state is named \"" + transition.to + "\"");
        int trigger = FindParameter(transition.trigger);
        if (trigger < 0 || _parameters[static_cast<size_t>(trigger)].type != AnimatorParameterType::Trigger) {
            add(at + "/trigger", "no trigger parameter is named \"" + transition.trigger + "\"");
        }
    }
    return problems;
}

// Works from Problems alone, so checking content neither compiles the controller nor logs. A
// controller without a path is reported under its name.
void AnimatorController::Check(ContentReport &report) const {
    std::string file = (Path().empty() ? Name() : Path()) + ".json";
    for (auto &[pointer, message] : Problems())
        report.Add(file, pointer, message);
}

// Field names are part of the content format, and Problems spells them out in pointers such as
// /fields/states/0/clip; renaming one means changing both places and the content.
void AnimatorController::Register(TypeRegistry &registry) {
    registry.Enum<AnimatorParameterType>("AnimatorParameterType", {{"Trigger", AnimatorParameterType::Trigger},
                                                                   {"Float", AnimatorParameterType::Float},
                                                                   {"Bool", AnimatorParameterType::Bool},
                                                                   {"Int", AnimatorParameterType::Int}});
    registry.Type<AnimatorParameter>("AnimatorParameter")
        .Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultValue", &AnimatorParameter::defaultValue);
    registry.Type<AnimationEvent>("AnimationEvent")
        .Field("time", &AnimationEvent::time)
        .Field("functionName", &AnimationEvent::functionName)
        .Field("stringParameter", &AnimationEvent::stringParameter)
        .Field("floatParameter", &AnimationEvent::floatParameter)
        .Field("intParameter", &AnimationEvent::intParameter)
        .Field("objectParameter", &AnimationEvent::objectParameter);
    registry.Type<AnimationClip>("AnimationClip")
        .Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("events", &AnimationClip::events);
    registry.Type<AnimatorState>("AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("speedParameter", &AnimatorState::speedParameter)
        .Field("next", &AnimatorState::next);
    registry.Type<AnimatorTransition>("AnimatorTransition")
        .Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("trigger", &AnimatorTransition::trigger);
    registry.Type<AnimatorController>("AnimatorController")
        .Field("parameters", &AnimatorController::_parameters)
        .Field("clips", &AnimatorController::_clips)
        .Field("states", &AnimatorController::_states)
        .Field("defaultState", &AnimatorController::_defaultState)
        .Field("transitions", &AnimatorController::_transitions);
}

} // namespace engine
