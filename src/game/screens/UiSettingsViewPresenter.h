#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiSettingsView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiSettingsViewPresenter final : public UiPresenter<UiSettingsView> {};

} // namespace game
