#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiPurchasedNoAdsView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiPurchasedNoAdsViewPresenter final : public UiPresenter<UiPurchasedNoAdsView> {};

} // namespace game
