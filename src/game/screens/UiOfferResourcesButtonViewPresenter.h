#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiOfferResourcesButtonView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiOfferResourcesButtonViewPresenter final : public UiPresenter<UiOfferResourcesButtonView> {};

} // namespace game
