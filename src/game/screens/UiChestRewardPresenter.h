#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiChestReward.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiChestRewardPresenter final : public UiPresenter<UiChestReward> {};

} // namespace game
