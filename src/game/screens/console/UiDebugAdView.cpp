/*
 * Wires the ad test buttons and the camera preset field to the ad and camera controllers.
 * Construct has to store both controllers before Initialize runs, because Initialize already asks
 * the ad controller about rewarded availability. After that a click leads straight to its handler,
 * and the widget references are tested for null before use.
 */
#include "game/screens/console/UiDebugAdView.h"

#include "game/core/level/ITargetCameraController.h"
#include "game/monetisation/IAdController.h"
#include "game/screens/console/ConsoleText.h"

#include "engine/kernel/Log.h"
#include "engine/reactive/Subscription.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

#include <string_view>

namespace game {
namespace {

constexpr std::string_view kOwner = "UiDebugAdView";

} // namespace

void UiDebugAdView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiDebugAdView;
    registry.Type<U>("UiDebugAdView")
        .Base<UiView>()
        .Field("buttonShowInterstitial", &U::buttonShowInterstitial)
        .Field("buttonShowRewarded", &U::buttonShowRewarded)
        .Field("toggleIsRewardedAvailable", &U::toggleIsRewardedAvailable)
        .Field("inputFieldCameraPreset", &U::inputFieldCameraPreset)
        .Field("buttonApplyCameraPreset", &U::buttonApplyCameraPreset);
}

void UiDebugAdView::Construct(IAdController &adController, ITargetCameraController &targetCameraController) {
    _adController = &adController;
    _targetCameraController = &targetCameraController;
}

void UiDebugAdView::Initialize() {
    if (engine::Button *button = buttonShowInterstitial.Get())
        button->OnClick().Subscribe([this](engine::Unit) { ShowInterstitial(); }).AddTo(Lifetime());
    if (engine::Button *button = buttonShowRewarded.Get())
        button->OnClick().Subscribe([this](engine::Unit) { ShowRewarded(); }).AddTo(Lifetime());
    UpdateToggle();
    if (engine::InputField *input = inputFieldCameraPreset.Get())
        input->SetText("1");
    if (engine::Button *button = buttonApplyCameraPreset.Get())
        button->OnClick().Subscribe([this](engine::Unit) { ApplyCameraPreset(); }).AddTo(Lifetime());
}

void UiDebugAdView::UpdateToggle() {
    // Set without notifying, because the toggle only displays the controller's answer. It keeps
    // the last sampled value until the next call.
    if (engine::Toggle *toggle = toggleIsRewardedAvailable.Get())
        toggle->SetIsOnWithoutNotify(_adController->IsRewardedAvailable(kRewardedPlace));
}

void UiDebugAdView::ShowInterstitial() {
    engine::Log::Info(kOwner, "ShowInterstitial");
    // The completion callback captures nothing, so it does not depend on this view still existing.
    _adController->ShowInterstitial(kInterstitialPlace, [] { engine::Log::Info(kOwner, "ShowInterstitial complete"); });
}

void UiDebugAdView::ShowRewarded() {
    // Read once, so that the log line and the decision below use the same answer. When it is
    // false, the click ends after the log and the toggle refresh.
    const bool isRewardedAvailable = _adController->IsRewardedAvailable(kRewardedPlace);
    engine::Log::InfoF(kOwner, "ShowRewarded isRewardedAvailable = {0}", isRewardedAvailable);
    UpdateToggle();
    if (!isRewardedAvailable)
        return;
    _adController->ShowRewarded(
        kRewardedPlace,
        [](bool success) { engine::Log::InfoF(kOwner, "ShowRewarded complete success = {0}", success); }, false);
}

void UiDebugAdView::ApplyCameraPreset() {
    engine::InputField *input = inputFieldCameraPreset.Get();
    // An unset field reads as empty text and takes the same parse path as typed text.
    const std::string text = input != nullptr ? input->GetText() : std::string();
    int32_t preset = 0;
    // A failed parse logs the text and leaves the camera alone; a parsed number goes to the
    // controller unchanged.
    if (!ConsoleText::TryParseInt(text, preset)) {
        engine::Log::Error(kOwner, "ApplyCameraPreset error parse " + text + " to int value");
        return;
    }
    _targetCameraController->SetCameraPreset(preset);
}

} // namespace game
