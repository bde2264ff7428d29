#pragma once
// Placeholder: the view of a screen. The screens subsystem replaces it.

#include "game/ui_framework/UiView.h"

namespace game {

class UiBannerDebug : public UiView {};

} // namespace game
