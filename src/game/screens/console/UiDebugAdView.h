#pragma once
// The ads tab of the developer console: shows a test interstitial and a
// test rewarded ad, and applies a camera preset by number.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class Button;
class InputField;
class Toggle;
class TypeRegistry;
} // namespace engine

namespace game {

class IAdController;
class ITargetCameraController;

class UiDebugAdView : public UiView {
public:
    static constexpr const char *kInterstitialPlace = "ad_interstitial_debug_test";
    static constexpr const char *kRewardedPlace = "ad_rewarded_debug_test";

    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Button> buttonShowInterstitial;
    engine::ObjectRef<engine::Button> buttonShowRewarded;
    engine::ObjectRef<engine::Toggle> toggleIsRewardedAvailable;
    engine::ObjectRef<engine::InputField> inputFieldCameraPreset;
    engine::ObjectRef<engine::Button> buttonApplyCameraPreset;

    void Construct(IAdController &adController, ITargetCameraController &targetCameraController);
    void Initialize();

    void UpdateToggle();
    void ShowInterstitial();
    void ShowRewarded();
    void ApplyCameraPreset();

private:
    IAdController *_adController = nullptr;
    ITargetCameraController *_targetCameraController = nullptr;
};

} // namespace game
