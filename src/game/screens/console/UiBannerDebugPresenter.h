#pragma once
// The empty debug banner: switched off at start; the settings tab switches
// it with the ad indication.

#include "game/screens/console/UiBannerDebug.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/scene/SceneObject.h"

namespace game {

class UiBannerDebugPresenter final : public UiPresenter<UiBannerDebug> {
public:
    void Initialize() override {
        UiPresenter::Initialize();
        if (UiBannerDebug *view = View())
            view->GameObject().SetActive(false);
    }
};

} // namespace game
