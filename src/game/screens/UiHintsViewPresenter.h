#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiHintsView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiHintsViewPresenter final : public UiPresenter<UiHintsView> {};

} // namespace game
