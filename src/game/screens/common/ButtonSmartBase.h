#pragma once
// A button whose action may be impossible for now. A press then shows a
// loader and a countdown, checks once a second (scaled time) and, when the
// action has become possible, clicks the button once more so that the
// screen's own handler runs, and goes back to its normal look. The button
// never runs the screen's action itself.

#include "game/ui_framework/UiView.h"

#include "engine/kernel/Scheduler.h"
#include "engine/reactive/Subscription.h"
#include "engine/scene/ObjectRef.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class SceneObject;
class Text;
} // namespace engine

namespace game {

class GameConfig;
class INetworkReachability;

class ButtonSmartBase : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // Injection: the countdown's start value, the clock of its ticks and the
    // device's reachability.
    void Construct(GameConfig &gameConfig, engine::Scheduler &scheduler, INetworkReachability &network);

    // Set in the template; all but `Button` may be none.
    engine::ObjectRef<engine::Button> Button;
    engine::ObjectRef<engine::SceneObject> rootLoaderAd; // shown while waiting
    engine::ObjectRef<engine::SceneObject> rootIconAd;   // shown while idle
    engine::ObjectRef<engine::Text> textCountdown;
    engine::ObjectRef<engine::Animator> animator;
    std::string triggerAnimationPress = "press";
    std::vector<engine::ObjectRef<engine::SceneObject>> objectsHideIfInactive;

    // Overridable checks, in slot order.
    virtual bool CheckAdditionalCondition() { return true; }
    virtual bool CanActivate() { return true; }
    // Any kind of reachability reported by the device.
    bool HasInternet() const;

    // True while the button waits.
    bool HasActiveUpdateCountdown() const { return _countdown.IsActive(); }
    int32_t LeftTimeSeconds() const { return leftTimeSeconds; }
    // Back to idle: the wait, if any, is cancelled.
    void ResetState();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Runs on every click, the replayed one included.
    void ButtonClick();
    void StartTimer();
    void UpdateInterval();
    void StopCountdown();

    GameConfig *_gameConfig = nullptr;
    engine::Scheduler *_scheduler = nullptr;
    const INetworkReachability *_network = nullptr;
    engine::Subscription _clicks;
    engine::CallHandle _countdown;
    int32_t leftTimeSeconds = 0;
};

} // namespace game
