#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiSettingsOpenView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiSettingsOpenViewPresenter final : public UiPresenter<UiSettingsOpenView> {};

} // namespace game
