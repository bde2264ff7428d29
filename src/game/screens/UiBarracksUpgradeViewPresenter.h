#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/IUiBarracksUpgradeViewPresenter.h"
#include "game/screens/UiBarracksUpgradeView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiBarracksUpgradeViewPresenter final : public UiPresenter<UiBarracksUpgradeView>,
                                             public IUiBarracksUpgradeViewPresenter {
public:
    void Open(GameEntity &, bool) override {}
    void Close() override {}
};

} // namespace game
