#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiCastleProgressView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiCastleProgressViewPresenter final : public UiPresenter<UiCastleProgressView> {};

} // namespace game
