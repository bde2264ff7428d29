#pragma once
// The joystick overlay: shown when play begins on a tutorial level and
// whenever a caller asks, hidden at the first joystick input. Callers that
// ask while the overlay already waits share its one input watcher: the
// first input hides the overlay once and answers every caller in call order.

#include "game/core/scenes/ISceneDataLoad.h"
#include "game/core/scenes/SceneLoadedDto.h"
#include "game/screens/hud/IUiJoystickTutorialViewPresenter.h"
#include "game/screens/hud/UiJoystickTutorialView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/kernel/Scheduler.h"

#include <functional>
#include <vector>

namespace game {

class IInputProvider;

class UiJoystickTutorialViewPresenter final : public UiPresenter<UiJoystickTutorialView>,
                                              public IUiJoystickTutorialViewPresenter,
                                              public ISceneDataLoad {
public:
    // Without the leader's input the overlay waits until the level ends.
    UiJoystickTutorialViewPresenter(IInputProvider *inputProvider, engine::Scheduler &scheduler);

    void Initialize() override;
    void Dispose() override;

    void ActivateScreenHelp(std::function<void()> complete) override;
    void SetSceneData(SceneLoadedDto &sceneData) override { _sceneData = sceneData; }

    // The animated show and hide of the canvas-group view.
    void ShowWithAnimation(std::function<void()> complete) override;
    void HideWithAnimation(std::function<void()> complete) override;

    bool IsWaiting() const { return _updateDisposable.IsActive(); }

private:
    void LevelPrepareComplete();
    void CheckInput();

    IInputProvider *_inputProvider;
    engine::Scheduler &_scheduler;
    SceneLoadedDto _sceneData;
    engine::CallHandle _updateDisposable;
    std::vector<std::function<void()>> _waiting;
};

} // namespace game
