/*
 * Connects the tab's controls to the engine clock, the frame-rate monitor, two overlay presenters
 * and the scene controller. Construct stores these and must run before Initialize, which reads the
 * clock, attaches the listeners and fills the level list through UpdateLevels. The dropdown and
 * the load button share _lastDropDown: choosing an entry only records its index, and the button
 * turns that index into a scene name.
 */
#include "game/screens/console/UiDebugSettingsView.h"

#include "game/core/scenes/ISceneController.h"
#include "game/screens/console/FrameRateMonitor.h"
#include "game/screens/console/UiBannerDebugPresenter.h"
#include "game/screens/console/UiDebugAdIndicationViewPresenter.h"

#include "engine/kernel/Log.h"
#include "engine/kernel/Time.h"
#include "engine/reactive/Subscription.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <fmt/format.h>

#include <string_view>

namespace game {
namespace {

constexpr std::string_view kOwner = "UiDebugSettingsView";
constexpr std::string_view kBootScene = "game";

// A template because the two presenters are used only through GetUiView, with no common base
// needed. A missing presenter, or one without a view, is passed over, so one toggle can drive
// both.
template <class T> void SetViewActive(T *presenter, bool value) {
    if (presenter == nullptr)
        return;
    if (UiView *view = presenter->GetUiView())
        view->GameObject().SetActive(value);
}

} // namespace

void UiDebugSettingsView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiDebugSettingsView;
    registry.Type<U>("UiDebugSettingsView")
        .Base<UiView>()
        .Field("sliderTimeScale", &U::sliderTimeScale)
        .Field("textTimeScaleValue", &U::textTimeScaleValue)
        .Field("toggleFps", &U::toggleFps)
        .Field("toggleBanner", &U::toggleBanner)
        .Field("toggleOutline", &U::toggleOutline)
        .Field("dropdownSelectLevel", &U::dropdownSelectLevel)
        .Field("buttonLoadLevel", &U::buttonLoadLevel)
        .Field("textCurrentLevel", &U::textCurrentLevel);
}

void UiDebugSettingsView::Construct(FrameRateMonitor *frameRateMonitor, ISceneController &sceneController,
                                    UiDebugAdIndicationViewPresenter *adIndication, UiBannerDebugPresenter *banner,
                                    engine::Time &time, engine::SceneManager &scenes) {
    // Without a monitor the reference stays empty, and the frame-rate toggle then changes nothing
    // but itself.
    if (frameRateMonitor != nullptr)
        _frameRateMonitor = engine::ObjectRef<FrameRateMonitor>(*frameRateMonitor);
    _sceneController = &sceneController;
    _adIndication = adIndication;
    _banner = banner;
    _time = &time;
    _scenes = &scenes;
    for (const auto *toggle : {&toggleFps, &toggleBanner, &toggleOutline}) {
        // Set without notifying, so putting a toggle off here does not run any listener.
        if (engine::Toggle *t = toggle->Get())
            t->SetIsOnWithoutNotify(false);
    }
}

void UiDebugSettingsView::Initialize() {
    if (engine::Slider *slider = sliderTimeScale.Get()) {
        // The slider takes over the clock's current scale silently, before its listener is added,
        // so opening the console does not write a scale back to the game.
        slider->SetValueWithoutNotify(_time->TimeScale());
        slider->AddListener([this](float value) { SetTimeScale(value); });
    }
    if (engine::Text *text = textTimeScaleValue.Get())
        text->text = FormatTimeScale(_time->TimeScale());
    if (engine::Toggle *toggle = toggleFps.Get()) {
        toggle->AddListener([this](bool isOn) {
            if (FrameRateMonitor *monitor = _frameRateMonitor.Get())
                monitor->GameObject().SetActive(isOn);
        });
    }
    if (engine::Toggle *toggle = toggleBanner.Get()) {
        toggle->AddListener([this](bool isOn) {
            SetViewActive(_adIndication, isOn);
            SetViewActive(_banner, isOn);
        });
    }
    if (engine::Toggle *toggle = toggleOutline.Get())
        toggle->AddListener([](bool) { engine::Log::Warning(kOwner, "Outline not implement"); });
    if (engine::Dropdown *dropdown = dropdownSelectLevel.Get())
        dropdown->AddListener([this](int value) { _lastDropDown = value; });
    if (engine::Button *button = buttonLoadLevel.Get()) {
        button->OnClick()
            .Subscribe([this](engine::Unit) {
                engine::Dropdown *dropdown = dropdownSelectLevel.Get();
                // _lastDropDown starts at 0, so pressing the button without choosing loads the
                // first listed level. The range test covers an empty list, where 0 >= 0 returns at
                // once, and a list that has become shorter than the stored index.
                if (dropdown == nullptr || _lastDropDown < 0 ||
                    _lastDropDown >= static_cast<int>(dropdown->Options().size()))
                    return;
                // The name comes from the dropdown's own options, not from the controller's scene
                // list: UpdateLevels leaves a scene out, so positions in the two can differ.
                _sceneController->LoadLevel(dropdown->Options()[static_cast<size_t>(_lastDropDown)]);
            })
            .AddTo(Lifetime());
    }
    UpdateLevels();
}

// The clock gets the exact value and only the label is rounded: 1.26 runs at 1.26 and reads "1.3".
void UiDebugSettingsView::SetTimeScale(float value) {
    _time->SetTimeScale(value);
    if (engine::Text *text = textTimeScaleValue.Get())
        text->text = FormatTimeScale(value);
}

void UiDebugSettingsView::UpdateLevels() {
    if (engine::Dropdown *dropdown = dropdownSelectLevel.Get()) {
        std::vector<std::string> names;
        // The boot scene is left out, so it cannot be picked here. Names keep the controller's
        // order.
        for (const std::string &name : _sceneController->GetAllGameScenesInBuild()) {
            if (name != kBootScene)
                names.push_back(name);
        }
        // Cleared first, since options are added to those present and a second call would
        // otherwise list each level twice.
        dropdown->ClearOptions();
        dropdown->AddOptions(names);
    }
    if (engine::Text *text = textCurrentLevel.Get()) {
        // With no active scene the label keeps its prefix and shows an empty name.
        engine::Scene *active = _scenes->ActiveScene();
        text->text = "Current level : " + (active != nullptr ? active->Name() : std::string());
    }
}

std::string UiDebugSettingsView::FormatTimeScale(float value) {
    return fmt::format("{:.1f}", static_cast<double>(value));
}

} // namespace game
