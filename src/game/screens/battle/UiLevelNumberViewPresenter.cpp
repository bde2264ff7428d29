/*
 * Writes the level caption, passes star counts on to the star row and runs a countdown. Initialize
 * leaves the view off and subscribes to nothing unless the scene controller reports a travel
 * level. The countdown is a pair of tweens on one text: one counts the seconds, the other pulses
 * the scale without end. The pulse therefore has to be stopped wherever the count stops, which
 * happens in HideDefeatTimer, in Dispose and at the count's own completion.
 */
#include "game/screens/battle/UiLevelNumberViewPresenter.h"

#include "game/battle/IProgressBattleController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/screens/common/UiStarsView.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace game {
namespace {

constexpr float kPulseScale = 0.1f;
constexpr float kPulseDuration = 1.0f;

} // namespace

UiLevelNumberViewPresenter::UiLevelNumberViewPresenter(ISceneController &sceneController,
                                                       IProgressBattleController *progress)
    : _sceneController(sceneController), _progress(progress) {}

void UiLevelNumberViewPresenter::Initialize() {
    UiPresenter::Initialize();
    UiLevelNumberView *view = View();
    if (view == nullptr)
        return;
    // Returning before the subscriptions keeps language and star events from working on a caption
    // that is switched off.
    if (!_sceneController.IsTravelLevel()) {
        view->GameObject().SetActive(false);
        return;
    }
    view->GameObject().SetActive(true);
    if (engine::Text *text = view->textLevel.Get())
        text->GameObject().SetActive(true);
    if (engine::SceneObject *root = view->defeatTimerRoot.Get())
        root->SetActive(false);
    WriteCaption();
    if (UiStarsView *stars = view->starsView.Get())
        stars->HideAllStars();
    if (_progress != nullptr)
        Disposables.Add(_progress->OnUpdateStarsCount().Subscribe([this](int32_t count) {
            // The view is looked up again at each event instead of being captured, so an update
            // that finds no star row is skipped.
            if (UiStarsView *stars = View() != nullptr ? View()->starsView.Get() : nullptr)
                stars->SetNextStarsActive(count);
        }));
    Disposables.Add(_localization->OnChangeLanguage().Subscribe([this](const std::string &) { WriteCaption(); }));
}

void UiLevelNumberViewPresenter::Dispose() {
    // Both tweens end before the base Dispose, since StopPulse still goes through the view to put
    // the scale back.
    _count.Kill();
    StopPulse();
    UiPresenter::Dispose();
}

void UiLevelNumberViewPresenter::WriteCaption() {
    engine::Text *text = View() != nullptr ? View()->textLevel.Get() : nullptr;
    if (text == nullptr)
        return;
    // The level index counts from zero, so index 4 is shown as level 5.
    text->SetText(_localization->Get(kEnemyLevelKey, {}) + " " + std::to_string(_sceneController.LastLevelIndex() + 1));
}

void UiLevelNumberViewPresenter::ShowDefeatTimer(float seconds) {
    UiLevelNumberView *view = View();
    if (view == nullptr)
        return;
    if (engine::SceneObject *root = view->defeatTimerRoot.Get())
        root->SetActive(true);
    engine::Text *text = view->textDefeatTimer.Get();
    if (text == nullptr)
        return;
    engine::TweenRunner &runner = engine::TweenRunner::Main();
    // Calling this during a countdown restarts it: the old pulse is stopped and the scale reset
    // here, and the old count is killed before the new one starts.
    StopPulse();
    _pulse =
        engine::PunchScale(runner, text->GameObject().GetTransform(), glm::vec3(kPulseScale), kPulseDuration, 1, 1.0f);
    _pulse.SetLoops(-1);
    engine::TieTo(_pulse, text->GameObject());
    // The callbacks below outlive this call, so they hold a reference that is resolved at each use
    // and not a raw pointer.
    engine::ObjectRef<engine::Text> ref(*text);
    _count.Kill();
    // The value runs from 0 to seconds over that same number of seconds, so it equals the elapsed
    // time. Rounding up keeps each number for its full second: with 5 seconds, 0.4 elapsed gives
    // ceil(4.6), shown as 5, and 4.2 gives ceil(0.8), shown as 1. 0 appears only at the very end.
    _count = runner.FromTo<float>(0.0f, seconds, seconds, [ref, seconds](float value) {
        if (engine::Text *target = ref.Get())
            target->SetText(std::to_string(static_cast<int>(std::ceil(seconds - value))));
    });
    // Any other ease would break the match between value and elapsed time, and the numbers would
    // change at uneven intervals.
    _count.SetEase(engine::Ease::Linear);
    engine::TieTo(_count, view->GameObject());
    _count.OnComplete([this, ref] {
        StopPulse();
        if (engine::Text *target = ref.Get())
            target->GameObject().SetActive(false);
    });
}

void UiLevelNumberViewPresenter::HideDefeatTimer() {
    _count.Kill();
    // A pulse left running would stack on the next one and drift the scale.
    StopPulse();
    if (UiLevelNumberView *view = View())
        if (engine::SceneObject *root = view->defeatTimerRoot.Get())
            root->SetActive(false);
}

void UiLevelNumberViewPresenter::StopPulse() {
    if (!_pulse.IsActive())
        return;
    // Killing a punch midway leaves the scale wherever it was, so it is set back to 1, which is
    // taken as the text's resting scale.
    _pulse.Kill();
    if (UiLevelNumberView *view = View())
        if (engine::Text *text = view->textDefeatTimer.Get())
            text->GameObject().GetTransform().SetLocalScale(glm::vec3(1.0f));
}

} // namespace game
