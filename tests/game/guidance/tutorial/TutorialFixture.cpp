#include "TutorialFixture.h"

#include "game/core/save/GameDataVo.h"

namespace tutorial_test {

TutorialFixture::TutorialFixture() {
    gameData.gameData->LevelVo = std::make_shared<game::LevelVo>();
    bus.GetStream<game::SignalSaveGame>().Subscribe([this] { journal.push_back("save"); }).AddTo(taps);
    bus.GetStream<game::SignalAnalyticsCustomSend>()
        .Subscribe([this](const game::SignalAnalyticsCustomSend &event) {
            journal.push_back(event.EventName + " " + event.EventData.ToText());
        })
        .AddTo(taps);
    bus.GetStream<game::SignalPlayFeedback>().Subscribe([this] { journal.push_back("feedback"); }).AddTo(taps);
}

TutorialFixture::~TutorialFixture() {
    // The level scope disposes what it was given (the fake screens among
    // them), so it goes before they do.
    scope.Dispose();
    taps.Dispose();
    scenes.reset();
}

void TutorialFixture::Watch(game::TutorialStep &step) {
    step.OnActivate()
        .Subscribe([this](game::TutorialStep *started) { journal.push_back("activate " + started->StepName()); })
        .AddTo(taps);
    step.OnComplete()
        .Subscribe([this](game::TutorialStep *done) { journal.push_back("complete " + done->StepName()); })
        .AddTo(taps);
}

} // namespace tutorial_test
