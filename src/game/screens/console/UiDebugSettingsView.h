#pragma once
// The settings tab of the developer console: the game's time scale, the
// frame-rate monitor and the debug overlays on and off, and loading any
// scene of the build by name.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

#include <string>

namespace engine {
class Button;
class Dropdown;
class SceneManager;
class Slider;
class Text;
class Time;
class Toggle;
class TypeRegistry;
} // namespace engine

namespace game {

class FrameRateMonitor;
class ISceneController;
class UiBannerDebugPresenter;
class UiDebugAdIndicationViewPresenter;

class UiDebugSettingsView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Slider> sliderTimeScale;
    engine::ObjectRef<engine::Text> textTimeScaleValue;
    engine::ObjectRef<engine::Toggle> toggleFps;
    engine::ObjectRef<engine::Toggle> toggleBanner;
    engine::ObjectRef<engine::Toggle> toggleOutline;
    engine::ObjectRef<engine::Dropdown> dropdownSelectLevel;
    engine::ObjectRef<engine::Button> buttonLoadLevel;
    engine::ObjectRef<engine::Text> textCurrentLevel;

    // The monitor and the two presenters may be missing; the toggles are set off.
    void Construct(FrameRateMonitor *frameRateMonitor, ISceneController &sceneController,
                   UiDebugAdIndicationViewPresenter *adIndication, UiBannerDebugPresenter *banner, engine::Time &time,
                   engine::SceneManager &scenes);
    void Initialize();

    void UpdateLevels();
    // "F1": one decimal, as in "1.0".
    static std::string FormatTimeScale(float value);

private:
    void SetTimeScale(float value);

    engine::ObjectRef<FrameRateMonitor> _frameRateMonitor;
    ISceneController *_sceneController = nullptr;
    UiDebugAdIndicationViewPresenter *_adIndication = nullptr;
    UiBannerDebugPresenter *_banner = nullptr;
    engine::Time *_time = nullptr;
    engine::SceneManager *_scenes = nullptr;
    int _lastDropDown = 0;
};

} // namespace game
