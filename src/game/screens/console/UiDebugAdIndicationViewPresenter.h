#pragma once
// Shows each interstitial's and rewarded ad's placement for 2 s of
// unscaled time, and the inactivity countdown of the joystick.

#include "game/screens/console/UiDebugAdIndicationView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/tween/Tween.h"

#include <string>

namespace engine {
class Scheduler;
}

namespace game {

class IAdController;
class IInputProvider;

class UiDebugAdIndicationViewPresenter final : public UiPresenter<UiDebugAdIndicationView> {
public:
    static constexpr float DelayHide = 2.0f;

    UiDebugAdIndicationViewPresenter(IAdController &adController, IInputProvider &inputProvider,
                                     engine::Scheduler &scheduler);

    void Initialize() override;
    void Dispose() override;

    void ShowInterstitialIndicator(const std::string &place);
    void UpdateActivityIndicator();

private:
    IAdController &_adController;
    IInputProvider &_inputProvider;
    engine::Scheduler &_scheduler;
    engine::Tween _indicatorTween;
};

} // namespace game
