/*
 * Sets up and takes down a level for tutorial tests. Bus signals for saves, analytics and feedback
 * become journal lines, so their order can be checked against what the fakes write. Binding the
 * services is a separate call, made before the scope is built.
 */
#include "TutorialFixture.h"

#include "game/config/tables/GameConfig.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/ui_framework/ILocalizationProvider.h"

namespace tutorial_test {

TutorialFixture::TutorialFixture() : StepKit(*scenes, tweens, journal) {
    gameData.gameData->LevelVo = std::make_shared<game::LevelVo>();
    bus.GetStream<game::SignalSaveGame>().Subscribe([this] { journal.push_back("save"); }).AddTo(taps);
    bus.GetStream<game::SignalAnalyticsCustomSend>()
        .Subscribe([this](const game::SignalAnalyticsCustomSend &event) {
            // The line is the event's name, a space and its data, as in "tutorial_step
            // step_name=A".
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
    // Reset here because the bases are destroyed only after this body: the steps go while
    // StepKit's fakes, which they were given, still exist.
    scenes.reset();
}

void TutorialFixture::BindTutorialServices() {
    scope.Bind<engine::SignalBus>().FromInstance(&bus);
    scope.Bind<game::IGameDataController>().FromInstance(&gameData);
    scope.Bind<game::GameConfig>().FromInstance(&config);
    scope.Bind<game::ISceneController>().FromInstance(&sceneController);
    scope.Bind<game::UiHintsViewPresenter>().FromInstance(&hints);
    scope.Bind<game::IUiBattleActivateMapViewPresenter>().FromInstance(&map);
    scope.Bind<game::ILocalizationProvider>().FromInstance(&texts);
}

} // namespace tutorial_test
