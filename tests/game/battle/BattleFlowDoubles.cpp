/*
 * Builds a battle controller over the doubles and drives it frame by frame, turning what it asks
 * of its neighbours into journal lines. The constructor taps the signal bus before a controller
 * exists, Make builds and initialises one, and Advance moves the clock, the scheduler and the
 * tweens in step. Camera moves are delayed calls on that same tween runner, so they progress as
 * Advance updates it.
 */
#include "BattleFlowDoubles.h"

#include "game/config/tables/ConfigScheme.h"

namespace battle_flow_test {

engine::Tween FakeCamera::MoveToBySpeed(const glm::vec3 &to, float speed, std::function<void()> complete) {
    _journal.push_back("camera move");
    // From (0,0,0) to (3,0,4) at speed 10 this is 5 / 10 = 0.5 seconds, four frames; a speed of
    // zero or less gives 0 instead of a division.
    const float duration = speed > 0.0f ? glm::distance(position, to) / speed : 0.0f;
    engine::Tween move = _tweens.DelayedCall(duration, [this, to, complete = std::move(complete)] {
        // The position and the line are set before the callback, so the callback finds the camera
        // already there.
        position = to;
        _journal.push_back("camera arrived");
        if (complete)
            complete();
    });
    move.SetIgnoreTimeScale();
    return move;
}

void FakeCamera::SetPositionTo(const glm::vec3 &to) {
    position = to;
    _journal.push_back("camera set");
}

BattleFlow::BattleFlow() {
    game::DeclareAppSignals(bus);
    game::DeclareLevelSignals(bus);
    config.SetResources(&tables);
    bus.GetStream<game::SignalAnalyticsCustomSend>()
        .Subscribe([this](const game::SignalAnalyticsCustomSend &signal) {
            journal.push_back("event " + signal.EventName + " " + signal.EventData.ToText());
        })
        .AddTo(taps);
    bus.GetStream<game::SignalSaveGame>().Subscribe([this] { journal.push_back("save"); }).AddTo(taps);
    bus.GetStream<game::SignalShowInterstitial>()
        .Subscribe([this](const game::SignalShowInterstitial &signal) { journal.push_back("ad " + signal.Place); })
        .AddTo(taps);
    // The flow pointer is still null until Make has built the controller, hence the check.
    bus.GetStream<game::SignalLevelPrepareComplete>()
        .Subscribe([this] {
            journal.push_back(std::string("level prepared, flag ") +
                              (flow != nullptr && flow->IsLevelPrepareComplete() ? "set" : "unset"));
        })
        .AddTo(taps);
    time.BeginFrame(0.0);
}

BattleFlow::~BattleFlow() {
    // Disposed before the taps, so signals sent while disposing still reach the journal.
    if (flow != nullptr)
        flow->Dispose();
    taps.Dispose();
}

game::BattleController &BattleFlow::Make(game::IProductionAdvanceCharacterExecuteSystem *productionSystem,
                                         game::ICharactersController *registry, game::IBuildingsProvider *provider) {
    flow = std::make_unique<game::BattleController>(
        bus, scene, saves, config, camera, registry != nullptr ? *registry : characters,
        provider != nullptr ? *provider : lookup, buildings,
        productionSystem != nullptr ? *productionSystem : production, progress, ballista, missions, application, player,
        bootstrap, time, scheduler, tweens, &input, loadingView, loadingClouds, nullptr, nullptr);
    // Runs after `flow` is assigned, so the tap above can ask the controller for its flag.
    flow->Initialize();
    return *flow;
}

void BattleFlow::Advance(double seconds, float timeScale) {
    time.SetTimeScale(timeScale);
    // Rounds to whole frames: 0.3 / 0.125 is 2.4, so two frames run.
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) {
        now += kFrame;
        time.BeginFrame(now);
        scheduler.RunUpdate();
        tweens.Update(time.DeltaTime(), time.UnscaledDeltaTime());
    }
}

void BattleFlow::Configure(const std::vector<game::ConfigScheme> &rows) {
    game::GameConfig::ConfigSchemeApplyData(config, rows);
}

Journal BattleFlow::Lines(const std::string &prefix) const {
    Journal lines;
    for (const std::string &line : journal) {
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

} // namespace battle_flow_test
