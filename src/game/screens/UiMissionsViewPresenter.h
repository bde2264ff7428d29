#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiMissionsView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiMissionsViewPresenter final : public UiPresenter<UiMissionsView> {};

} // namespace game
