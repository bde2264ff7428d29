#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiHintsView.h"
#include "game/ui_framework/UiPresenter.h"

#include <string>

namespace game {

class UiHintsViewPresenter : public UiPresenter<UiHintsView> {
public:
    // The building-upgraded hint with the caption.
    virtual void ShowUpgradeBuilding(const std::string &caption) { (void)caption; }
};

} // namespace game
