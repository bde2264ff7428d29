#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiFxView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiFxViewPresenter final : public UiPresenter<UiFxView> {};

} // namespace game
