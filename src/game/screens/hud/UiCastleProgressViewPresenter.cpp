/*
 * Drives the top bar's level badge and experience bar from three player streams: experience
 * updates, the current level and level-ups. Initialize either hides the view and subscribes to
 * nothing, on travel levels, or hooks the streams up to UpdateXp, SetLevel and LevelUp. The
 * handlers fetch the view anew and return when it is gone. The one state kept between calls is the
 * tween moving the slider, which a new experience update replaces.
 */
#include "game/screens/hud/UiCastleProgressViewPresenter.h"

#include "game/config/currencies/IPlayer.h"
#include "game/config/currencies/IPlayerService.h"
#include "game/config/currencies/OnXpUpdateData.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/scenes/ISceneController.h"
#include "game/ui_framework/UiViewExtensions.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {
namespace {

constexpr float kBarDuration = 1.0f;
constexpr int kLevelUpPulses = 3;

void SetActive(engine::Transform *root, bool active) {
    if (root != nullptr)
        root->GameObject().SetActive(active);
}

// Pulsating works on a RectTransform, so a part without one is skipped, as is a null part.
void Pulse(engine::Component *part) {
    if (part == nullptr)
        return;
    if (auto *rect = part->GameObject().GetComponent<engine::RectTransform>())
        UiViewExtensions::Pulsating(*rect, kLevelUpPulses, {});
}

} // namespace

UiCastleProgressViewPresenter::UiCastleProgressViewPresenter(const GameConfig &gameConfig,
                                                             ISceneController &sceneController,
                                                             IPlayerService &playerService)
    : _gameConfig(gameConfig), _sceneController(sceneController), _playerService(playerService) {}

void UiCastleProgressViewPresenter::Initialize() {
    UiPresenter::Initialize();
    // The base setup has already run at this point, on travel levels too; just the view's
    // visibility and the subscriptions depend on the level kind.
    const bool isTravel = _sceneController.IsTravelLevel();
    if (UiCastleProgressView *view = View())
        view->GameObject().SetActive(!isTravel);
    if (isTravel)
        return;
    Disposables.Add(_playerService.OnXpUpdate().Subscribe([this](const OnXpUpdateData &data) { UpdateXp(data); }));
    Disposables.Add(_playerService.Player().Level().Subscribe([this](int32_t level) { SetLevel(level); }));
    Disposables.Add(_playerService.OnLevelUp().Subscribe([this](int32_t) { LevelUp(); }));
}

void UiCastleProgressViewPresenter::SetLevel(int32_t playerLevel) {
    UiCastleProgressView *view = View();
    if (view == nullptr)
        return;
    // Levels above the maximum count as maximum too. With a maximum of 20, level 19 shows
    // levelRoot and writes textLevel, while 20 shows maxLevelRoot and writes textMaxLevel; the
    // hidden label keeps its old text.
    const bool isMax = playerLevel >= _gameConfig.PlayerMaxLevel();
    SetActive(view->levelRoot.Get(), !isMax);
    SetActive(view->maxLevelRoot.Get(), isMax);
    engine::Text *text = isMax ? view->textMaxLevel.Get() : view->textLevel.Get();
    if (text != nullptr)
        text->SetText(std::to_string(playerLevel));
}

void UiCastleProgressViewPresenter::UpdateXp(const OnXpUpdateData &data) {
    UiCastleProgressView *view = View();
    if (view == nullptr)
        return;
    engine::Text *text = view->textProgress.Get();
    engine::Slider *slider = view->slider.Get();
    // Has to come before the early return below: a tween still running would overwrite the full
    // bar with its own values.
    _sliderTween.Kill();
    // Reaching the bound fills the bar at once and drops the "/bound" part of the text. It also
    // keeps a bound of zero away from the division below, as long as DifferenceXp isn't negative.
    if (data.DifferenceXp >= data.NextLevelXpBound) {
        if (text != nullptr)
            text->SetText(std::to_string(data.DifferenceXp));
        if (slider != nullptr)
            slider->SetValue(1.0f);
        return;
    }
    if (text != nullptr)
        text->SetText(std::to_string(data.DifferenceXp) + "/" + std::to_string(data.NextLevelXpBound));
    if (slider == nullptr)
        return;
    // With 30 experience out of a bound of 120 the text reads "30/120" and the bar heads for 0.25.
    // It starts from the value it shows now, so an interrupted move continues without a jump.
    const float target = static_cast<float>(data.DifferenceXp) / static_cast<float>(data.NextLevelXpBound);
    engine::ObjectRef<engine::Slider> ref(slider);
    _sliderTween = UiViewExtensions::Runner().Float(slider->Value(), target, kBarDuration, [ref](float value) {
        if (engine::Slider *bar = ref.Get())
            bar->SetValue(value);
    });
    engine::TieTo(_sliderTween, slider->GameObject());
}

void UiCastleProgressViewPresenter::LevelUp() {
    UiCastleProgressView *view = View();
    if (view == nullptr)
        return;
    Pulse(view->textLevel.Get());
    Pulse(view->icon.Get());
}

} // namespace game
