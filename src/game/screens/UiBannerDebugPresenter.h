#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiBannerDebug.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiBannerDebugPresenter final : public UiPresenter<UiBannerDebug> {};

} // namespace game
