#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiOfferNoAdsView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiOfferNoAdsViewPresenter final : public UiPresenter<UiOfferNoAdsView> {};

} // namespace game
