#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiBattleActivateView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class StartBattleTriggerZone;

class UiBattleActivateViewPresenter : public UiPresenter<UiBattleActivateView> {
public:
    // The battle button for a battle zone, the travel button for a travel zone.
    virtual void Open(StartBattleTriggerZone *zone, bool isZoneTravel) {
        (void)zone;
        (void)isZoneTravel;
    }
    virtual void Close() {}
};

} // namespace game
