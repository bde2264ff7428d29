#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiDebugConsoleView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiDebugConsoleViewPresenter final : public UiPresenter<UiDebugConsoleView> {};

} // namespace game
