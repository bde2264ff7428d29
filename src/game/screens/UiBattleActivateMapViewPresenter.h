#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiBattleActivateMapView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiBattleActivateMapViewPresenter final : public UiPresenter<UiBattleActivateMapView> {};

} // namespace game
