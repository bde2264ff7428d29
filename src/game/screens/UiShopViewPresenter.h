#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiShopView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiShopViewPresenter : public UiPresenter<UiShopView> {
public:
    virtual void Open() {}
};

} // namespace game
