#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiBattleActivateView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiBattleActivateViewPresenter final : public UiPresenter<UiBattleActivateView> {};

} // namespace game
