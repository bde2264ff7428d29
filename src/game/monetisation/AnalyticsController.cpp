/*
 * Listens for the game's analytics signals and forwards the known ones to the Vexolt SDK.
 * SendCustomEvent walks a fixed table by event name and by whether missions are enabled, then runs
 * the first fitting row's handler. A handler reads its values through an EventParameters made for
 * that one event, which remembers whether a read failed, and handlers that need values call the
 * SDK only after all reads have succeeded. Nothing is carried over from one event to the next.
 * Signals arrive only between Initialize and Dispose, though SendCustomEvent can also be called
 * directly.
 */
#include "game/monetisation/AnalyticsController.h"

#include "game/config/tables/GameConfig.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/signals/AppSignals.h"

#include "sdk/vexolt/Vexolt.h"

#include "engine/kernel/Log.h"
#include "engine/signals/SignalBus.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace game {
namespace {

constexpr const char *kOwner = "AnalyticsController";
constexpr const char *kDefaultTutorial = "DefaultTutorial";
constexpr const char *kIslandFailed = "IslandFailed";
constexpr const char *kStepStarted = "step started";

// Reads an event's parameters. The first one that is missing or of another
// kind is logged, and the event is then not tracked.
class EventParameters {
public:
    explicit EventParameters(const SignalAnalyticsCustomSend &signal) : _signal(signal) {}

    int32_t Int(std::string_view key) {
        const EventValue *value = Find(key);
        // A missing key was already reported by Find, so only a value that exists but has another
        // kind is reported here.
        if (value != nullptr && value->AsInt() == nullptr)
            Fail(key, "is not an integer");
        // The 0 returned after a failure looks like a real value, so a handler must check
        // IsComplete before it uses the result.
        return value != nullptr && value->AsInt() != nullptr ? *value->AsInt() : 0;
    }
    std::string Text(std::string_view key) {
        const EventValue *value = Find(key);
        // The same split as in Int: a missing key is reported by Find and a wrong kind here. The
        // empty string returned then is no sign of failure by itself, since a sent text may be
        // empty too.
        if (value != nullptr && value->AsText() == nullptr)
            Fail(key, "is not a text");
        return value != nullptr && value->AsText() != nullptr ? *value->AsText() : std::string();
    }
    // Any kind, as its text form (an enumeration value by its name).
    std::string AnyText(std::string_view key) {
        // Fails only when the key is missing, because every kind has a text form.
        const EventValue *value = Find(key);
        return value != nullptr ? value->ToText() : std::string();
    }
    // Meaningful only after the handler has made all its reads, since each of them can still turn
    // it false.
    bool IsComplete() const { return !_hasFailed; }
    const EventData &All() const { return _signal.EventData; }

private:
    const EventValue *Find(std::string_view key) {
        const EventValue *value = _signal.EventData.Find(key);
        if (value == nullptr)
            Fail(key, "is missing");
        return value;
    }
    void Fail(std::string_view key, const char *problem) {
        // Reading goes on after a failure, but only the first one is logged. An event without
        // mission_type and mission_number gives one line, about mission_type.
        if (!_hasFailed) {
            engine::Log::Error(kOwner, "SendCustomEvent error event " + _signal.EventName + " parameter " +
                                           std::string(key) + " " + problem + "; the event is not tracked");
        }
        _hasFailed = true;
    }

    // A reference, not a copy, so the reader must not outlive the signal. SendCustomEvent keeps it
    // on the stack for a single handler call.
    const SignalAnalyticsCustomSend &_signal;
    bool _hasFailed = false;
};

// --- The SDK calls with their log lines ---

void LevelStarted(const std::string &tag, int32_t level, int32_t score, const std::string &extra) {
    sdk::Vexolt::trackLevelStarted(tag, level, score, extra);
    engine::Log::InfoF(kOwner,
                       "<color=cyan>trackLevelStarted tag = {0}; level = {1}; score = {2}; extra = {3} </color>", tag,
                       level, score, extra);
}

void LevelCompleted(const std::string &tag, int32_t level, int32_t score, const std::string &extra) {
    sdk::Vexolt::trackLevelCompleted(tag, level, score, extra);
    engine::Log::InfoF(kOwner,
                       "<color=cyan>trackLevelCompleted tag = {0}; level = {1}; score = {2}; extra = {3} </color>", tag,
                       level, score, extra);
}

void LevelFailed(const std::string &tag, int32_t level, int32_t score, const std::string &extra) {
    sdk::Vexolt::trackLevelFailed(tag, level, score, extra);
    engine::Log::InfoF(kOwner, "<color=cyan>trackLevelFailed tag = {0}; level = {1}; score = {2}; extra = {3} </color>",
                       tag, level, score, extra);
}

// The SDK's event with one number and two texts, logged by `pattern` over
// the event name and the three values.
void NumberedEvent(const char *eventName, int32_t number, const std::string &text1, const std::string &text2,
                   std::string_view pattern) {
    // The pattern need not use all four values: LevelComplete passes an empty second text and its
    // pattern stops at {2}.
    sdk::Vexolt::trackEvent(eventName, number, text1, text2);
    engine::Log::Info(kOwner, engine::Log::Format(pattern, eventName, number, text1, text2));
}

void TutorialStep(const std::string &step) {
    // Each step goes out twice under the same name, once as a tutorial step and once as a plain
    // event.
    sdk::Vexolt::trackTutorialStep(kDefaultTutorial, step);
    sdk::Vexolt::trackEvent(kDefaultTutorial, step);
}

// Wraps rather than overflowing on the lowest level number.
int32_t Previous(int32_t level) {
    // The subtraction is done in 64 bits, where it cannot overflow. Level 8 gives 7, and
    // -2147483648 gives -2147483649, which the cast back turns into 2147483647.
    return static_cast<int32_t>(static_cast<int64_t>(level) - 1);
}

nlohmann::ordered_json ToJson(const EventValue &value) {
    // Each accessor is dereferenced only under its own kind, so the kind check stands in for a
    // null check. A value of kind None leaves the switch and becomes a JSON null.
    switch (value.GetKind()) {
    case EventValue::Kind::Int:
        return *value.AsInt();
    case EventValue::Kind::Text:
        return *value.AsText();
    // The enumeration value is written by its name, not as a number.
    case EventValue::Kind::Enum:
        return value.AsEnum()->Name;
    case EventValue::Kind::List: {
        // Created as an array up front, because a default JSON value is null and an empty list
        // would then be written as null instead of [].
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (const EventValue &item : *value.AsList())
            items.push_back(ToJson(item));
        return items;
    }
    case EventValue::Kind::None:
        break;
    }
    return nullptr;
}

// One compact object, keys in the order the sender added them.
std::string CompactJson(const EventData &data) {
    // Created as an object up front, so that an event without parameters gives {} and not null.
    // The dump below uses no indentation, which keeps the text on one line, and leaves non-ASCII
    // characters unescaped.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto &[key, value] : data)
        object[key] = ToJson(value);
    // A broken UTF-8 text is replaced, never thrown back into the sender.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// --- The rows ---

enum class EMissionsCondition { None, On, Off };

// `score` is the current island level for analytics, read at the event.
using Track = void (*)(EventParameters &, int32_t score);

// One routing rule. Several rows may share an event name as long as their conditions tell them
// apart.
struct Row {
    const char *eventName;
    EMissionsCondition condition;
    Track track;
};

// The mission number fills the SDK's level slot and level_num its score slot, so the island level
// passed to every handler is not used here.
void MissionStarted(EventParameters &p, int32_t) {
    const std::string type = p.Text("mission_type");
    const int32_t number = p.Int("mission_number");
    const int32_t levelNum = p.Int("level_num");
    if (p.IsComplete())
        LevelStarted(type, number, levelNum, {});
}

void MissionFailed(EventParameters &p, int32_t) {
    const std::string type = p.Text("mission_type");
    const int32_t number = p.Int("mission_number");
    const int32_t levelNum = p.Int("level_num");
    const std::string params = p.Text("mission_params");
    if (p.IsComplete())
        LevelCompleted(type, number, levelNum, params);
}

// This event carries no extra text, so it uses the SDK's three-argument call directly instead of
// going through LevelFailed, and its log line ends at the score.
void MissionFailAdvanced(EventParameters &p, int32_t) {
    const std::string type = p.Text("mission_type");
    const int32_t number = p.Int("mission_number");
    const int32_t levelNum = p.Int("level_num");
    if (!p.IsComplete())
        return;
    sdk::Vexolt::trackLevelFailed(type, number, levelNum);
    engine::Log::InfoF(kOwner, "<color=cyan>trackLevelFailed tag = {0}; level = {1}; score = {2}</color>", type, number,
                       levelNum);
}

void IslandFailAdvanced(EventParameters &p, int32_t score) {
    const int32_t lpv = p.Int("level_player_virtual");
    const std::string extra = p.Text("extra");
    if (!p.IsComplete())
        return;
    // One event becomes three calls, and the level that ended is closed before the next one is
    // opened. With level_player_virtual 8, level 7 is reported failed and then completed under the
    // IslandFailed tag, and level 8 is started with an empty tag.
    LevelFailed(kIslandFailed, Previous(lpv), score, extra);
    LevelCompleted(kIslandFailed, Previous(lpv), score, extra);
    LevelStarted({}, lpv, score, kStepStarted);
}

void LevelCompleteAdvance(EventParameters &p, int32_t score) {
    // Read with AnyText, so the sender may pass the tag as an enumeration value or as a text.
    const std::string tag = p.AnyText("tag");
    const int32_t lpv = p.Int("level_player_virtual");
    const std::string extra = p.Text("extra");
    if (!p.IsComplete())
        return;
    // The ended level is one below the number sent: 5 completes level 4 and then starts level 5.
    LevelCompleted(tag, Previous(lpv), score, extra);
    LevelStarted({}, lpv, score, kStepStarted);
}

void LevelStartAdvance(EventParameters &p, int32_t score) {
    // The opening half of LevelCompleteAdvance alone: the number is used as sent and no earlier
    // level is closed.
    const int32_t lpv = p.Int("level_player_virtual");
    if (p.IsComplete())
        LevelStarted({}, lpv, score, kStepStarted);
}

void LevelComplete(EventParameters &p, int32_t) {
    // Reported as a tutorial step and not as a level: level_num 3 becomes the step
    // Level3_Finished. The event named LevelComplete has a handler of its own, LevelCompleteEvent.
    const int32_t levelNum = p.Int("level_num");
    if (p.IsComplete())
        TutorialStep(engine::Log::Format("Level{0}_Finished", levelNum));
}

void TutorialStepEvent(EventParameters &p, int32_t) {
    const std::string step = p.Text("step_name");
    if (p.IsComplete())
        TutorialStep(step);
}

void LevelStartedEvent(EventParameters &p, int32_t) {
    const int32_t levelNum = p.Int("level_num");
    const std::string levelName = p.Text("level_name");
    if (!p.IsComplete())
        return;
    sdk::Vexolt::trackEvent("LevelStarted", levelNum, levelName, {});
    engine::Log::InfoF(kOwner, "<color=yellow>trackEvent {0}; levelNum = {1}; levelName = {2}</color>", "LevelStarted",
                       levelNum, levelName);
}

void LevelCompleteEvent(EventParameters &p, int32_t) {
    const int32_t levelNum = p.Int("level_num");
    const std::string levelName = p.Text("level_name");
    if (!p.IsComplete())
        return;
    NumberedEvent("LevelComplete", levelNum, levelName, {},
                  "<color=yellow>trackEvent {0}; levelNum = {1}; levelName = {2};</color>");
}

void LevelFailedEvent(EventParameters &p, int32_t) {
    const int32_t levelNum = p.Int("level_num");
    const std::string levelName = p.Text("level_name");
    const std::string cause = p.Text("cause");
    if (!p.IsComplete())
        return;
    NumberedEvent("LevelFailed", levelNum, levelName, cause,
                  "<color=yellow>trackEvent {0}; levelNum = {1}; levelName = {2}; cause = {3}</color>");
}

void CustomCtr(EventParameters &p, int32_t) {
    const int32_t count = p.Int("count");
    const std::string place = p.Text("place");
    const std::string actionType = p.Text("action_type");
    if (!p.IsComplete())
        return;
    NumberedEvent("custom_ctr", count, place, actionType,
                  "<color=yellow>trackEvent {0} count = {1}; place = {2}; actionType = {3}</color>");
}

void RewardedOffer(EventParameters &p, int32_t) {
    const std::string place = p.Text("place");
    if (p.IsComplete())
        sdk::Vexolt::trackRewardedOffer(place, {});
}

void ResourceMovement(EventParameters &p, int32_t) {
    // Sends everything the event holds as one JSON text. No key is required, so there is no
    // completeness check, and new parameters from the sender pass through without a change here.
    const std::string json = CompactJson(p.All());
    sdk::Vexolt::trackEvent("resource_movement", json);
    engine::Log::Info(kOwner, "<color=yellow>trackEvent resource_movement param = " + json + "</color>");
}

void SquadDefeated(EventParameters &p, int32_t) {
    const std::string squad = p.Text("squad_name");
    if (p.IsComplete())
        sdk::Vexolt::trackEvent("squad_defeated", squad);
}

void CastleImproved(EventParameters &p, int32_t) {
    const std::string building = p.Text("building_name");
    if (p.IsComplete())
        sdk::Vexolt::trackEvent("castle_improved", building);
}

void AppLoaded(EventParameters &, int32_t) {
    sdk::Vexolt::trackEvent("app_loaded");
}

// Names are compared exactly, letter case included, so level_complete and LevelComplete are
// different events. The name fail_advanced has two rows: with missions on MissionFailAdvanced
// runs, with missions off IslandFailAdvanced. A name whose only row asks for the other state, such
// as mission_started with missions off, is dropped. The array takes its size from the rows, so
// adding one needs no count.
constexpr std::array kRows = {
    Row{"mission_started", EMissionsCondition::On, &MissionStarted},
    Row{"mission_Failed", EMissionsCondition::On, &MissionFailed},
    Row{"fail_advanced", EMissionsCondition::On, &MissionFailAdvanced},
    Row{"fail_advanced", EMissionsCondition::Off, &IslandFailAdvanced},
    Row{"level_complete_advance", EMissionsCondition::Off, &LevelCompleteAdvance},
    Row{"level_start_advance", EMissionsCondition::Off, &LevelStartAdvance},
    Row{"level_complete", EMissionsCondition::None, &LevelComplete},
    Row{"tutorial_step", EMissionsCondition::None, &TutorialStepEvent},
    Row{"LevelStarted", EMissionsCondition::None, &LevelStartedEvent},
    Row{"LevelComplete", EMissionsCondition::None, &LevelCompleteEvent},
    Row{"LevelFailed", EMissionsCondition::None, &LevelFailedEvent},
    Row{"custom_ctr", EMissionsCondition::None, &CustomCtr},
    Row{"rewarded_offer", EMissionsCondition::None, &RewardedOffer},
    Row{"resource_movement", EMissionsCondition::None, &ResourceMovement},
    Row{"squad_defeated", EMissionsCondition::None, &SquadDefeated},
    Row{"castle_improved", EMissionsCondition::None, &CastleImproved},
    Row{"app_loaded", EMissionsCondition::None, &AppLoaded},
};

// For None the flag has no effect, which lets the caller pass it before it has been read.
bool Holds(EMissionsCondition condition, bool isMissionsEnabled) {
    switch (condition) {
    case EMissionsCondition::On:
        return isMissionsEnabled;
    case EMissionsCondition::Off:
        return !isMissionsEnabled;
    case EMissionsCondition::None:
        break;
    }
    return true;
}

} // namespace

// Keeps references only, so the bus, the config and the scene controller must outlive this object.
AnalyticsController::AnalyticsController(engine::SignalBus &signalBus, GameConfig &gameConfig,
                                         ISceneController &sceneController)
    : _signalBus(signalBus), _gameConfig(gameConfig), _sceneController(sceneController) {}

// The subscription's lambda captures this, so it has to be gone before the object is.
AnalyticsController::~AnalyticsController() {
    Dispose();
}

void AnalyticsController::Initialize() {
    // Call this once: each further call would add another subscription and every event would be
    // tracked again.
    _disposable.Add(_signalBus.GetStream<SignalAnalyticsCustomSend>().Subscribe(
        [this](const SignalAnalyticsCustomSend &signal) { SendCustomEvent(signal); }));
}

void AnalyticsController::Dispose() {
    _disposable.Dispose();
}

void AnalyticsController::SendCustomEvent(const SignalAnalyticsCustomSend &signal) {
    // Asked for each event, so a change of the setting takes effect with the next one.
    if (!_gameConfig.UseVexolt())
        return;
    // Unknown names, "game_start" among them, are dropped without a word.
    bool isMissionsEnabled = false;
    // The missions setting is read at most once per event, and only when a row with the right name
    // depends on it. Both fail_advanced rows are therefore judged by the same answer.
    bool hasReadMissions = false;
    for (const Row &row : kRows) {
        if (signal.EventName != row.eventName)
            continue;
        if (row.condition != EMissionsCondition::None && !hasReadMissions) {
            isMissionsEnabled = _gameConfig.MissionsEnabled();
            hasReadMissions = true;
        }
        // Goes on to the next row instead of returning, because a later row with the same name may
        // have the opposite condition.
        if (!Holds(row.condition, isMissionsEnabled))
            continue;
        EventParameters parameters(signal);
        // The island level is read now, at the moment of the event, and passed to every handler,
        // including those that ignore it. The return after it means one event runs at most one
        // handler.
        row.track(parameters, _sceneController.CurrentLevelIndexForAnalytics());
        return;
    }
}

} // namespace game
