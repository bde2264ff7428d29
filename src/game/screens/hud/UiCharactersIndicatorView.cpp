/*
 * Registers the indicator views and their collections, and holds the small behaviour the views
 * own: tinting a health bar, punching it on a change, and a preview of one floating number.
 * UiCharactersIndicatorView refers to the three collections, whose items are the bars, numbers and
 * markers. Placing items and choosing their content is left to UiCharactersIndicatorViewPresenter.
 */
#include "game/screens/hud/UiCharactersIndicatorView.h"

#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/ui_framework/UiViewExtensions.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

// Strength is relative to a scale of 1 and the time is in seconds, so a punch is over quickly even
// when hits follow closely.
constexpr float kPunch = 0.1f;
constexpr float kPunchTime = 0.1f;
constexpr int kPunchVibrato = 10;

} // namespace

// The running tween is runtime state and isn't registered.
void UiHealthBarIndicatorView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiHealthBarIndicatorView>("UiHealthBarIndicatorView")
        .Base<UiViewCanvasGroup>()
        .Field("TextHealth", &UiHealthBarIndicatorView::TextHealth)
        .Field("slider", &UiHealthBarIndicatorView::slider)
        .Field("ImageFill", &UiHealthBarIndicatorView::ImageFill);
}

void UiHealthBarIndicatorView::SetSliderColor(const engine::Color &color) {
    if (engine::Image *fill = ImageFill.Get())
        fill->color = color;
}

// The scale goes back to 1 before the new punch because killing a tween midway leaves the body at
// whatever scale it had. Without the reset, quick hits would each start from a distorted size and
// the bar could drift from its proper one.
void UiHealthBarIndicatorView::ShowEffectApplyDamage() {
    engine::RectTransform *body = Body.Get();
    if (body == nullptr)
        return;
    tween.Kill();
    engine::Transform &transform = body->GetTransform();
    transform.SetLocalScale(glm::vec3(1.0f));
    tween = engine::PunchScale(UiViewExtensions::Runner(), transform, glm::vec3(kPunch), kPunchTime, kPunchVibrato);
}

// worldPosition is left out: the presenter sets it for each number it shows.
void UiResourceIndicatorView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiResourceIndicatorView>("UiResourceIndicatorView")
        .Base<UiView>()
        .Field("textCount", &UiResourceIndicatorView::textCount)
        .Field("imageIcon", &UiResourceIndicatorView::imageIcon)
        .Field("plusGo", &UiResourceIndicatorView::plusGo)
        .Field("animator", &UiResourceIndicatorView::animator);
}

// Target is left out of the registration, since ShowMaxStackIndicator assigns it when the marker
// is added.
void UiMaxStackIndicatorView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiMaxStackIndicatorView>("UiMaxStackIndicatorView")
        .Base<UiViewCanvasGroup>()
        .Field("TextMaxStack", &UiMaxStackIndicatorView::TextMaxStack);
}

// The collection types add no fields of their own; AddFields comes from the UiCollection base and
// registers what they share.
void CollectionUiHealthBarIndicators::RegisterType(engine::TypeRegistry &registry) {
    auto type = registry.Type<CollectionUiHealthBarIndicators>("CollectionUiHealthBarIndicators");
    AddFields(type);
}

void CollectionUiResourceIndicator::RegisterType(engine::TypeRegistry &registry) {
    auto type = registry.Type<CollectionUiResourceIndicator>("CollectionUiResourceIndicator");
    AddFields(type);
}

void CollectionUiMaxStackIndicator::RegisterType(engine::TypeRegistry &registry) {
    auto type = registry.Type<CollectionUiMaxStackIndicator>("CollectionUiMaxStackIndicator");
    AddFields(type);
}

void UiCharactersIndicatorView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiCharactersIndicatorView>("UiCharactersIndicatorView")
        .Base<UiView>()
        .Field("collectionUiHealthBarIndicators", &UiCharactersIndicatorView::collectionUiHealthBarIndicators)
        .Field("collectionUiResourceIndicator", &UiCharactersIndicatorView::collectionUiResourceIndicator)
        .Field("collectionUiMaxStackIndicator", &UiCharactersIndicatorView::collectionUiMaxStackIndicator);
}

void UiCharactersIndicatorView::ShowResourceIndicatorInEditor() {
    CollectionUiResourceIndicator *collection = collectionUiResourceIndicator.Get();
    UiResourceIndicatorView *item = collection != nullptr ? collection->AddItem() : nullptr;
    if (item == nullptr)
        return;
    // The item stays for the length of its animation, the same lifetime the presenter gives its
    // numbers.
    const float life = AnimationHelperStatic::GetAnimationDuration(item->animator.Get(), "");
    // The delayed call holds references instead of raw pointers, because the collection or the
    // item may be destroyed before it fires; either one missing makes it do nothing.
    engine::ObjectRef<CollectionUiResourceIndicator> owner(collection);
    engine::ObjectRef<UiResourceIndicatorView> ref(item);
    UiViewExtensions::Runner().DelayedCall(life, [owner, ref] {
        if (owner.Get() != nullptr && ref.Get() != nullptr)
            owner->RemoveItem(ref.Get());
    });
}

} // namespace game
