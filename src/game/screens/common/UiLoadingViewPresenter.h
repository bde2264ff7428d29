#pragma once
// The presenter of the loading screen: starts up and hides it.

#include "game/screens/common/UiLoadingView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiLoadingViewPresenter : public UiPresenter<UiLoadingView> {
public:
    void Initialize() override;
};

} // namespace game
