#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiDebugAdIndicationView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiDebugAdIndicationViewPresenter final : public UiPresenter<UiDebugAdIndicationView> {};

} // namespace game
