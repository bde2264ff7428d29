#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiLevelUpView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiLevelUpViewPresenter final : public UiPresenter<UiLevelUpView> {};

} // namespace game
