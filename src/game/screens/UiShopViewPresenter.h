#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiShopView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiShopViewPresenter final : public UiPresenter<UiShopView> {};

} // namespace game
