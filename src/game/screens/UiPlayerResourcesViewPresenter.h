#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiPlayerResourcesView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiPlayerResourcesViewPresenter final : public UiPresenter<UiPlayerResourcesView> {};

} // namespace game
