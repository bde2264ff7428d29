/*
 * Activate switches the objects on and schedules Deactivate, and both ask the smart button at the
 * moment they run. PlayFeedback asks it too but shares neither the objects nor the timer.
 * StartDeactivate does not ask, so a direct call restarts the timer whatever the button's state.
 */
#include "game/screens/common/UiHelper.h"

#include "game/screens/common/ButtonSmartBase.h"

#include "engine/camera/FeedbackPlayer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"

namespace game {
namespace {

constexpr float kFeedbackLifeTime = 2.0f;

} // namespace

void UiHelper::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiHelper>("UiHelper")
        .Field("feedback", &UiHelper::feedback)
        .Field("objects", &UiHelper::objects)
        .Field("lifeTime", &UiHelper::lifeTime);
}

bool UiHelper::CheckSmartButton() const {
    auto *button = GetComponent<ButtonSmartBase>();
    return button == nullptr || button->CanActivate();
}

void UiHelper::Activate() {
    if (!CheckSmartButton())
        return;
    SetObjectsActive(true);
    StartDeactivate();
}

void UiHelper::StartDeactivate() {
    _delayTween.Kill();
    _delayTween = {};
    if (lifeTime < 0.0f)
        return;
    // The delayed call holds a reference that is resolved when it fires, not a raw this, so a
    // helper gone by then is skipped.
    engine::ObjectRef<UiHelper> self(this);
    _delayTween = engine::TweenRunner::Main().DelayedCall(lifeTime, [self] {
        if (UiHelper *helper = self.Get())
            helper->Deactivate();
    });
    _delayTween.SetIgnoreTimeScale(true);
    engine::TieTo(_delayTween, GameObject());
}

void UiHelper::Deactivate() {
    // This also gates the timed call: the button's state when lifeTime runs out, not at Activate,
    // decides whether the objects go off.
    if (!CheckSmartButton())
        return;
    SetObjectsActive(false);
}

void UiHelper::DeactivateAndActivate() {
    // Going off first gives objects already showing a real switch-on, which restarts whatever they
    // do on enable; Activate then replaces the timer.
    Deactivate();
    Activate();
}

void UiHelper::PlayFeedback() {
    if (!CheckSmartButton() || feedback == nullptr)
        return;
    engine::SceneManager *scenes = GameObject().Manager();
    engine::SceneObject *instance = scenes != nullptr ? scenes->Instantiate(*feedback) : nullptr;
    if (instance == nullptr)
        return;
    for (engine::FeedbackPlayer *player : instance->GetComponentsInChildren<engine::FeedbackPlayer>(true))
        player->PlayFeedbacks();
    // The instance is not kept in a field, so repeated calls overlap, each copy with its own 2 s
    // before removal.
    scenes->Destroy(*instance, kFeedbackLifeTime);
}

void UiHelper::SetObjectsActive(bool active) {
    for (const auto &object : objects) {
        if (engine::SceneObject *target = object.Get())
            target->SetActive(active);
    }
}

} // namespace game
