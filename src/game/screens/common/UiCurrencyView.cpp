/*
 * Turns a payment's integer counts into a fill share and shows amounts as text. Two paths run
 * apart: IncrementProgress goes through SetProgress to the fill and the subscribers, while
 * ShowAmount writes the texts and ends in PunchIcon. Neither calls the other, so a payer that
 * wants both must call both.
 */
#include "game/screens/common/UiCurrencyView.h"

#include "game/ui_framework/ExtensionsUi.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

constexpr float kPunch = 0.1f;
constexpr float kPunchDuration = 0.1f;
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1.0f;

} // namespace

void UiCurrencyView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiCurrencyView>("UiCurrencyView")
        .Base<UiView>()
        .Field("textAmount", &UiCurrencyView::textAmount)
        .Field("textMaximum", &UiCurrencyView::textMaximum)
        .Field("icon", &UiCurrencyView::icon)
        .Field("imageProgress", &UiCurrencyView::imageProgress);
}

float UiCurrencyView::Progress() const {
    if (_maxProgress <= 0)
        return 0.0f;
    // Cast before dividing, since 30 of 120 would give 0 in integers instead of 0.25. The share is
    // not clamped: 150 of 120 gives 1.25.
    return static_cast<float>(AccumulatedProgressAmount) / static_cast<float>(_maxProgress);
}

// The share uses the maximum held at this moment; SetMaxProgress does not refresh the fill, so set
// it first.
void UiCurrencyView::IncrementProgress(int32_t value) {
    AccumulatedProgressAmount += value;
    SetProgress(Progress());
}

void UiCurrencyView::SetProgress(float progress) {
    if (engine::Image *fill = imageProgress.Get())
        fill->SetFillAmount(progress);
    _onSetProgress.OnNext(progress);
}

// Equal piece counts make IsCompleted true again. The maximum, ItemCount, AccumulatedItemCount and
// the reservations keep their values.
void UiCurrencyView::Reset() {
    AccumulatedProgressAmount = 0;
    CompletedLootAnimationCount = 0;
    ActivatedLootAnimationCount = 0;
    if (engine::Image *fill = imageProgress.Get())
        fill->SetFillAmount(0.0f);
}

void UiCurrencyView::ShowAmount(int32_t amount) {
    if (engine::Text *text = textAmount.Get())
        text->SetText(ExtensionsUi::FormatNumber(amount));
    else
        ReportMissing("textAmount");
    PunchIcon();
}

void UiCurrencyView::ShowAmount(int32_t amount, int32_t maximum) {
    if (engine::Text *text = textMaximum.Get())
        text->SetText(ExtensionsUi::FormatNumber(maximum));
    else
        ReportMissing("textMaximum");
    ShowAmount(amount);
}

void UiCurrencyView::PunchIcon() {
    PunchScaleTween.Kill();
    PunchScaleTween = {};
    engine::Image *image = icon.Get();
    if (image == nullptr) {
        ReportMissing("icon");
        return;
    }
    engine::Transform &transform = image->GetTransform();
    // A punch killed halfway leaves the icon at an odd scale; starting again from 1 keeps quick
    // repeats from adding up.
    transform.SetLocalScale(glm::vec3(1.0f));
    engine::TweenRunner &runner = engine::TweenRunner::Main();
    PunchScaleTween =
        engine::PunchScale(runner, transform, glm::vec3(kPunch), kPunchDuration, kPunchVibrato, kPunchElasticity);
}

void UiCurrencyView::ReportMissing(const char *part) {
    // One flag covers all parts: after a missing textAmount is logged, a missing icon on the same
    // counter stays silent.
    if (_hasReportedMissing)
        return;
    _hasReportedMissing = true;
    engine::Log::Error("UiCurrencyView", Name() + ": the template has no " + part + "; refreshed without it");
}

} // namespace game
