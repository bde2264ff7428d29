#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/screens/UiMissionsView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"

#include <functional>

namespace game {

class Mission;

class UiMissionsViewPresenter : public UiPresenter<UiMissionsView> {
public:
    virtual void ShowMissionInfo(Mission *mission) { (void)mission; }
    // Plays the done animation; without one the chain goes on at once.
    virtual void HideMissionInfo(std::function<void()> complete) {
        if (complete)
            complete();
    }
    virtual void ShowReward(const CurrencyAmountPtr &reward, bool autoCollect) {
        (void)reward;
        (void)autoCollect;
    }
    virtual void ShowFxDone() {}
    // The reward the player collected (already credited).
    engine::Observable<CurrencyAmountPtr> OnButtonGetReward() const { return _onButtonGetReward.AsObservable(); }

protected:
    engine::Subject<CurrencyAmountPtr> _onButtonGetReward;
};

} // namespace game
