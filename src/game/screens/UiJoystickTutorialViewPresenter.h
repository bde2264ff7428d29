#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/core/scenes/ISceneDataLoad.h"
#include "game/screens/UiJoystickTutorialView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiJoystickTutorialViewPresenter final : public UiPresenter<UiJoystickTutorialView>, public ISceneDataLoad {
public:
    void SetSceneData(SceneLoadedDto &) override {}
};

} // namespace game
