#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/IUiButtonsUpgradeViewPresenter.h"
#include "game/screens/UiButtonsUpgradeView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiButtonsUpgradeViewPresenter final : public UiPresenter<UiButtonsUpgradeView>,
                                            public IUiButtonsUpgradeViewPresenter {
public:
    void Open(GameEntity &, bool) override {}
    void Close() override {}
};

} // namespace game
