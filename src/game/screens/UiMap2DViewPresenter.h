#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiMap2DView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiMap2DViewPresenter final : public UiPresenter<UiMap2DView> {};

} // namespace game
