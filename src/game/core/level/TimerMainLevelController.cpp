/*
 * Runs a play-time clock that ticks once a second on scaled time. Initialize subscribes to the
 * level start, which loads the stored count and starts the interval. Every counted second then
 * raises the number, tells the observers and writes it back, so Dispose has nothing left to save.
 */
#include "game/core/level/TimerMainLevelController.h"

#include "game/core/scenes/ISceneController.h"
#include "game/core/services/IApplicationState.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/kernel/Scheduler.h"
#include "engine/prefs/IPreferences.h"
#include "engine/signals/SignalBus.h"

#include <charconv>
#include <memory>
#include <string>

namespace game {

TimerMainLevelController::TimerMainLevelController(engine::SignalBus &signalBus, ISceneController &sceneController,
                                                   IApplicationState &applicationState,
                                                   engine::IPreferences &preferences, engine::Scheduler &scheduler)
    : _signalBus(signalBus), _sceneController(sceneController), _applicationState(applicationState),
      _preferences(preferences), _scheduler(scheduler) {}

TimerMainLevelController::~TimerMainLevelController() {
    Dispose();
}

void TimerMainLevelController::Initialize() {
    if (_sceneController.IsTravelLevel())
        return;
    _disposable.Add(_signalBus.GetStream<SignalLevelStart>().Subscribe([this] { OnLevelStart(); }));
}

// Text that does not parse leaves the current count alone, which is 0 on the first start.
void TimerMainLevelController::OnLevelStart() {
    const std::string stored = _preferences.GetString(TimePassedSecondsPlayerPrefsFlag);
    if (std::optional<int64_t> count = ParseCount(stored))
        _timePassedSeconds = *count;
    // One clock per level, even if the start is announced again.
    _tick.Cancel();
    _tick = _scheduler.Interval(1.0, engine::TimeKind::Scaled, [this] { OnSecond(); });
}

// A tick that falls in a pause is dropped, not made up later. Observers are told before the new
// count is stored.
void TimerMainLevelController::OnSecond() {
    if (_applicationState.IsPaused() || _applicationState.IsApplicationQuit())
        return;
    ++_timePassedSeconds;
    _onUpdateTimePassedSeconds.OnNext(_timePassedSeconds);
    _preferences.SetString(TimePassedSecondsPlayerPrefsFlag, std::to_string(_timePassedSeconds));
}

void TimerMainLevelController::Dispose() {
    _disposable.Dispose();
    _tick.Cancel();
}

// Strips what std::from_chars does not accept, namely surrounding whitespace and a leading plus. "
// +42 " gives 42 and "-5" gives -5, while "+-5" is refused explicitly.
std::optional<int64_t> TimerMainLevelController::ParseCount(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    const bool hasPlus = !text.empty() && text.front() == '+';
    if (hasPlus)
        text.remove_prefix(1);
    if (text.empty() || (hasPlus && text.front() == '-'))
        return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Also refuses trailing characters, as in "12a", and numbers outside 64 bits.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace game
