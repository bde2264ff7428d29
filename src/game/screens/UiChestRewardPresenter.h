#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.
// Closing still hands the spot its time back, so that a chest never stays.

#include "game/monetisation/RwChestPlacement.h"
#include "game/screens/IUiChestRewardPresenter.h"
#include "game/screens/UiChestReward.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/scene/ObjectRef.h"

namespace game {

class UiChestRewardPresenter final : public UiPresenter<UiChestReward>, public IUiChestRewardPresenter {
public:
    void Open(RwChestPlacement *spot) override { _spot = spot; }
    void Close() override {
        if (RwChestPlacement *spot = _spot.Get())
            spot->CloseUi();
        _spot.Reset();
    }

private:
    engine::ObjectRef<RwChestPlacement> _spot;
};

} // namespace game
