#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiLevelNumberView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiLevelNumberViewPresenter final : public UiPresenter<UiLevelNumberView> {
public:
    // The defeat countdown in the caption, from `seconds` down.
    void ShowDefeatTimer(float) {}
    void HideDefeatTimer() {}
};

} // namespace game
