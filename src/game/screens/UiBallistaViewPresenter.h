#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiBallistaView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiBallistaViewPresenter final : public UiPresenter<UiBallistaView> {};

} // namespace game
