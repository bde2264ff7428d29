#pragma once
// Counts the seconds of play on the main level, from its level start, and
// keeps the count in the preferences so it adds up over every visit and run.
// Seconds while the application is paused or quitting are not counted;
// travel levels count nothing.

#include "game/core/level/ITimerMainLevelController.h"

#include "engine/di/Hooks.h"
#include "engine/kernel/Scheduler.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"

#include <optional>
#include <string_view>

namespace engine {
class IPreferences;
class Scheduler;
class SignalBus;
} // namespace engine

namespace game {

class IApplicationState;
class ISceneController;

class TimerMainLevelController final : public ITimerMainLevelController,
                                       public engine::IInitializable,
                                       public engine::IDisposable {
public:
    static constexpr const char *TimePassedSecondsPlayerPrefsFlag = "TimePassedSeconds";

    // `scheduler` is the level scope's; the seconds tick on its scaled clock.
    TimerMainLevelController(engine::SignalBus &signalBus, ISceneController &sceneController,
                             IApplicationState &applicationState, engine::IPreferences &preferences,
                             engine::Scheduler &scheduler);
    ~TimerMainLevelController() override;

    engine::Observable<int64_t> OnUpdateTimePassedSeconds() const override {
        return _onUpdateTimePassedSeconds.AsObservable();
    }
    int64_t TimePassedSeconds() const override { return _timePassedSeconds; }

    void Initialize() override;
    void Dispose() override;

    // The stored text as a count: decimal digits with an optional sign and
    // surrounding spaces, within 64 bits.
    static std::optional<int64_t> ParseCount(std::string_view text);

private:
    void OnLevelStart();
    void OnSecond();

    engine::Subject<int64_t> _onUpdateTimePassedSeconds;
    int64_t _timePassedSeconds = 0;
    engine::SignalBus &_signalBus;
    ISceneController &_sceneController;
    IApplicationState &_applicationState;
    engine::IPreferences &_preferences;
    engine::Scheduler &_scheduler;
    engine::CompositeDisposable _disposable;
    engine::CallHandle _tick;
};

} // namespace game
