#pragma once
// The presenters of the two news banners. The building banner opens on
// every build and hides after its clip's length of unscaled time; nothing
// opens the map banner.

#include "game/screens/hud/UiUnlockViews.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/tween/Tween.h"

namespace game {

class BuildingView;
class IBuildingsController;

class UiUnlockBuildingViewPresenter : public UiPresenter<UiUnlockBuildingView> {
public:
    static constexpr const char *kClipName = "UiUnlockBuilding";

    explicit UiUnlockBuildingViewPresenter(IBuildingsController &buildingsController);

    void Initialize() override;
    void Dispose() override;

    void Open(const BuildingView &building);
    // Seconds the banner stays; 0 without a matching clip.
    float Duration() const { return _duration; }

private:
    IBuildingsController &_buildingsController;
    float _duration = 0.0f;
    engine::Tween _tween; // the pending hide
};

class UiUnlockMapViewPresenter : public UiPresenter<UiUnlockMapView> {
public:
    void Initialize() override;
};

} // namespace game
