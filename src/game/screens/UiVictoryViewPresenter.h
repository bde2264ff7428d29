#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiVictoryView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiVictoryViewPresenter : public UiPresenter<UiVictoryView> {
public:
    virtual void Open() {}
};

} // namespace game
