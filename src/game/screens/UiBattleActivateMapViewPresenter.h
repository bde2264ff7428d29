/*
 * Joins the presenter base for UiBattleActivateMapView to its interface by forwarding the show and
 * hide streams.
 */
#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/IUiBattleActivateMapViewPresenter.h"
#include "game/screens/UiBattleActivateMapView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiBattleActivateMapViewPresenter final : public UiPresenter<UiBattleActivateMapView>,
                                               public IUiBattleActivateMapViewPresenter {
public:
    // The qualified call picks the base's stream; an unqualified OnShow() would find this override
    // and recurse without end.
    engine::Observable<UiPresenter<> *> OnShow() const override {
        return UiPresenter<UiBattleActivateMapView>::OnShow();
    }
    engine::Observable<UiPresenter<> *> OnHide() const override {
        return UiPresenter<UiBattleActivateMapView>::OnHide();
    }
};

} // namespace game
