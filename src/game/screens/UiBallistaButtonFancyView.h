#pragma once
// Placeholder: the view of the ballista promo button. The screens subsystem replaces it.

#include "game/ui_framework/UiView.h"

namespace game {

class UiBallistaButtonFancyView : public UiView {};

} // namespace game
