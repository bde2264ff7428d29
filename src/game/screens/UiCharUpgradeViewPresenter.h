#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiCharUpgradeView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiCharUpgradeViewPresenter final : public UiPresenter<UiCharUpgradeView> {};

} // namespace game
