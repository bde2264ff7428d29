/*
 * Builds the shared screen animations as tweens and sequences on one runner, and wires click
 * handlers to the buttons and toggles found under a view. The small helpers at the top wrap one
 * property in a getter and a setter over a weak reference; fades, slides and pulses are composed
 * from them, while punches and the flip use the engine's ready tweens. The flip card keeps its
 * state in two flags on FlipRoot: one is raised before a flip starts and lowered by that flip's
 * completion, the other tells which way the next turn goes.
 */
#include "game/ui_framework/UiViewExtensions.h"

#include "game/core/signals/AppSignals.h"
#include "game/ui_framework/FlipRoot.h"
#include "game/ui_framework/UiView.h"

#include "engine/kernel/Log.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/SceneTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace game {
namespace {

// The three punch values are shared by the panel fade in and the button press, so a change here
// alters both.
constexpr float kPunch = 0.05f;
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1.0f;
constexpr float kCollapseWidthFactor = 1.3f;

// Tweens that are tied to no object read and write through weak
// references, so an object destroyed meanwhile is simply left alone.
engine::Tween AlphaTo(engine::CanvasGroup &group, float alpha, float duration) {
    engine::ObjectRef<engine::CanvasGroup> ref(group);
    return UiViewExtensions::Runner().To<float>([ref] { return ref ? ref->alpha : 0.0f; },
                                                [ref](float value) {
                                                    if (ref)
                                                        ref->alpha = value;
                                                },
                                                alpha, duration);
}

engine::Tween AnchoredMoveTo(engine::RectTransform &rect, glm::vec2 position, float duration) {
    engine::ObjectRef<engine::RectTransform> ref(rect);
    return UiViewExtensions::Runner().To<glm::vec2>([ref] { return ref ? ref->AnchoredPosition() : glm::vec2(0.0f); },
                                                    [ref](glm::vec2 value) {
                                                        if (ref)
                                                            ref->SetAnchoredPosition(value);
                                                    },
                                                    position, duration);
}

// Scales all three axes to the same value; the starting scale comes from the getter, so it need
// not be uniform.
engine::Tween ScaleTo(engine::Transform &transform, float scale, float duration) {
    engine::ObjectRef<engine::Transform> ref(transform);
    return UiViewExtensions::Runner().To<glm::vec3>([ref] { return ref ? ref->LocalScale() : glm::vec3(1.0f); },
                                                    [ref](glm::vec3 value) {
                                                        if (ref)
                                                            ref->SetLocalScale(value);
                                                    },
                                                    glm::vec3(scale), duration);
}

// The noreturn mark lets a switch end in this call without a value to return, as
// GetPivotFromDirectionTarget does. The text reads like "target: 7 is out of range".
[[noreturn]] void ThrowOutOfRange(const char *argument, int value) {
    throw std::out_of_range(std::string(argument) + ": " + std::to_string(value) + " is out of range");
}

// The reference is resolved when the click happens, not when the handler is wired. The bus is a
// plain pointer and must outlive the subscriptions that use it.
void FireClick(engine::SignalBus *bus, const engine::ObjectRef<engine::RectTransform> &rect) {
    bus->Fire(SignalButtonClick{rect.Get()});
}

} // namespace

engine::TweenRunner &UiViewExtensions::Runner() {
    return engine::TweenRunner::Main();
}

// ---- fades ----

engine::Sequence UiViewExtensions::FadeIn(UiView *, engine::RectTransform &rectTransform,
                                          engine::CanvasGroup &canvasGroup, std::function<void()> complete) {
    // A fade killed midway leaves scale and alpha where they stood, so both are put back to known
    // values before the new tweens are built.
    engine::Transform &body = rectTransform.GetTransform();
    body.SetLocalScale(glm::vec3(1.0f));
    canvasGroup.alpha = 0.0f;
    engine::Sequence sequence = Runner().NewSequence();
    sequence.Append(engine::PunchScale(Runner(), body, glm::vec3(kPunch), FadeTime, kPunchVibrato, kPunchElasticity));
    sequence.SetIgnoreTimeScale(true);
    engine::TieTo(sequence, rectTransform.GameObject());
    // Join runs the alpha beside the punch instead of after it. Both last FadeTime, so the whole
    // sequence takes 0.5 s rather than 1 s.
    sequence.Join(AlphaTo(canvasGroup, 1.0f, FadeTime).SetIgnoreTimeScale(true));
    if (complete)
        sequence.OnComplete(std::move(complete));
    return sequence;
}

engine::Tween UiViewExtensions::FadeOut(UiView *view, engine::CanvasGroup &canvasGroup,
                                        std::function<void()> complete) {
    return FadeOut(view, canvasGroup, FadeOutTime, std::move(complete));
}

engine::Tween UiViewExtensions::FadeOut(UiView *, engine::CanvasGroup &canvasGroup, float fadeTime,
                                        std::function<void()> complete) {
    // Alpha falls from whatever it is now, so a fade out that interrupts a fade in at 0.4 starts
    // at 0.4 without a jump. Unlike FadeIn, the tween is tied to no object; AlphaTo's weak
    // reference covers a group destroyed on the way.
    engine::Tween fade = AlphaTo(canvasGroup, 0.0f, fadeTime);
    fade.SetIgnoreTimeScale(true);
    if (complete)
        fade.OnComplete(std::move(complete));
    return fade;
}

// ---- buttons ----

void UiViewExtensions::EnableButtonEffects(UiView &view) {
    // Each call subscribes again, so running this twice over the same view gives its buttons two
    // punches per click.
    for (engine::Button *button : view.GetComponentsInChildren<engine::Button>())
        AddEffectOnButton(*button);
}

void UiViewExtensions::AddEffectOnButton(engine::Button &button) {
    engine::ObjectRef<engine::Button> ref(button);
    button.OnClick()
        .Subscribe([ref] {
            // The button is looked up and tested on each click, so one disabled after wiring gives
            // no effect.
            engine::Button *pressed = ref.Get();
            if (pressed == nullptr || !pressed->Enabled())
                return;
            engine::Transform &transform = pressed->GetTransform();
            // Clicks can come faster than the 0.5 s punch. Starting each from scale 1 keeps a
            // half-finished punch from becoming the base of the next one.
            transform.SetLocalScale(glm::vec3(1.0f));
            engine::ObjectRef<engine::Transform> scaled(transform);
            // The completion sets the scale to exactly 1 again, through its own weak reference
            // because the button may be gone by then.
            engine::PunchScale(Runner(), transform, glm::vec3(kPunch), FadeTime, kPunchVibrato, kPunchElasticity)
                .OnComplete([scaled] {
                    if (scaled)
                        scaled->SetLocalScale(glm::vec3(1.0f));
                });
        })
        .AddTo(button.Lifetime());
}

void UiViewExtensions::AddSignalClick(UiView &view, engine::SignalBus &signalBus) {
    engine::SignalBus *bus = &signalBus;
    // The subscriptions are bound to the view's lifetime and not to each control's, so they all
    // end together with the view.
    engine::LifetimeToken lifetime = view.Lifetime();
    for (engine::Button *button : view.GetComponentsInChildren<engine::Button>()) {
        engine::ObjectRef<engine::RectTransform> rect(button->Rect());
        button->OnClick().Subscribe([bus, rect] { FireClick(bus, rect); }).AddTo(lifetime);
    }
    // A toggle's click counts even when its value cannot change, so it is
    // heard on the toggle's object rather than through the value.
    for (engine::Toggle *toggle : view.GetComponentsInChildren<engine::Toggle>()) {
        engine::SceneObject &object = toggle->GameObject();
        auto *trigger = object.GetComponent<engine::PointerTrigger>();
        // A trigger already on the object is reused, so other listeners on it are kept and no
        // second component is added.
        if (trigger == nullptr)
            trigger = &object.AddComponent<engine::PointerTrigger>();
        engine::ObjectRef<engine::RectTransform> rect(toggle->Rect());
        trigger->OnPointerClickAsObservable()
            .Subscribe([bus, rect](const engine::PointerEventData &) { FireClick(bus, rect); })
            .AddTo(lifetime);
    }
}

// ---- slides ----

void UiViewExtensions::CollapseAnimation(UiView *, engine::RectTransform &rectTransform, EAnimationTarget target,
                                         std::function<void()> complete, engine::Ease ease) {
    // Size and position are read once, before the switch, so the target is fixed even if the
    // rectangle is resized while it slides.
    const glm::vec2 size = rectTransform.Size();
    const glm::vec2 start = rectTransform.AnchoredPosition();
    glm::vec2 end(0.0f);
    switch (target) {
    case EAnimationTarget::Left:
        // The end is an absolute anchored x, not an offset from the start: a panel 200 wide at
        // (10, 20) goes to (-260, 20). The axis that does not slide keeps its start value.
        end = {-kCollapseWidthFactor * size.x, start.y};
        break;
    case EAnimationTarget::Right:
        end = {kCollapseWidthFactor * size.x, start.y};
        break;
    case EAnimationTarget::Up:
        // Vertical slides use the plain height without the 1.3 factor: a panel 100 high at (10,
        // 20) ends at (10, 100) for Up and (10, -100) for Down.
        end = {start.x, size.y};
        break;
    case EAnimationTarget::Down:
        end = {start.x, -size.y};
        break;
    default:
        // Thrown before the sequence exists, so a bad value leaves no empty animation on the
        // runner.
        ThrowOutOfRange("target", static_cast<int>(target));
    }
    engine::Sequence sequence = Runner().NewSequence();
    sequence.Append(AnchoredMoveTo(rectTransform, end, ExpandTime).SetEase(ease));
    if (complete)
        sequence.OnComplete(std::move(complete));
}

void UiViewExtensions::ExpandAnimation(UiView &view, engine::RectTransform &rectTransform, EAnimationTarget target,
                                       std::function<void()> complete, engine::Ease ease) {
    // With a rectangle 300 wide and an unsafe x of 40, a side slide starts 340 away from its rest
    // place instead of 300.
    float width = rectTransform.Size().x;
    if (auto *safeArea = view.GetComponentInChildren<engine::SafeArea>())
        width += safeArea->UnsafeRect().x;
    const glm::vec2 start = rectTransform.AnchoredPosition();
    glm::vec2 end(0.0f);
    switch (target) {
    // Left comes in from the right of its rest place, Right from the left.
    case EAnimationTarget::Left:
        // The rectangle jumps to its starting place before the tween is made, because the tween
        // takes its start from the current position. The rest place of a side slide is anchored x
        // 0.
        rectTransform.SetAnchoredPosition({width, start.y});
        end = {0.0f, start.y};
        break;
    case EAnimationTarget::Right:
        rectTransform.SetAnchoredPosition({-width, start.y});
        end = {0.0f, start.y};
        break;
    case EAnimationTarget::Up:
    case EAnimationTarget::Down:
        // Vertical slides have no jump: the panel moves from where it is now to anchored y 0, and
        // Up and Down are treated alike. After a collapse, the current place is the one the
        // collapse left.
        end = {start.x, 0.0f};
        break;
    default:
        ThrowOutOfRange("target", static_cast<int>(target));
    }
    engine::Tween move = AnchoredMoveTo(rectTransform, end, ExpandTime);
    move.SetEase(ease);
    if (complete)
        move.OnComplete(std::move(complete));
}

// ---- pulses ----

void UiViewExtensions::Pulsating(engine::RectTransform &targetRect, int count, std::function<void()> complete) {
    // Pulses are chained rather than looped: each completion starts the next pulse with a lower
    // count. The weak reference is needed because the target may be destroyed between two of them.
    engine::ObjectRef<engine::RectTransform> ref(targetRect);
    engine::Sequence pulse = Runner().NewSequence();
    pulse.Append(ScaleTo(targetRect.GetTransform(), 1.1f, 0.2f));
    pulse.Append(ScaleTo(targetRect.GetTransform(), 1.0f, 0.3f));
    pulse.OnComplete([ref, count, complete = std::move(complete)] {
        // A count of 3 leaves 2, then 1, then 0, so three pulses play before the callback. A count
        // of 0 or less still plays one, since the test comes after the pulse.
        const int left = count - 1;
        // When the target is gone the remaining pulses are dropped, but the callback below still
        // runs, so a caller waiting for it is not left hanging.
        if (left >= 1 && ref) {
            Pulsating(*ref, left, complete);
            return;
        }
        if (complete)
            complete();
    });
}

engine::Sequence UiViewExtensions::ButtonPressAnim(engine::Image &imageActionRoot) {
    engine::Transform &transform = imageActionRoot.GetTransform();
    engine::Sequence press = Runner().NewSequence();
    // The press shrinks to 0.9 in 0.2 s and springs back in 0.1 s. The scale ends at 1 whatever it
    // was before, so a root with another rest scale does not return to it.
    press.Append(ScaleTo(transform, 0.9f, 0.2f));
    press.Append(ScaleTo(transform, 1.0f, 0.1f));
    return press;
}

// ---- sides ----

glm::vec2 UiViewExtensions::GetPivotFromDirectionTarget(EPivotTarget pivotTarget) {
    // Pivots are fractions of the rectangle with (0, 0) at the bottom left, so Up is y 1 and the
    // axis along that side stays at 0.5.
    switch (pivotTarget) {
    case EPivotTarget::Left:
        return {0.0f, 0.5f};
    case EPivotTarget::Right:
        return {1.0f, 0.5f};
    case EPivotTarget::Up:
        return {0.5f, 1.0f};
    case EPivotTarget::Down:
        return {0.5f, 0.0f};
    case EPivotTarget::Center:
        return {0.5f, 0.5f};
    }
    // Reached only by a value that names none of the cases; the switch has no default.
    ThrowOutOfRange("pivotTarget", static_cast<int>(pivotTarget));
}

glm::vec3 UiViewExtensions::GetHintPosition(engine::RectTransform &targetRect, EPivotTarget pivotTarget,
                                            float scaleFactor) {
    const glm::vec3 right(1.0f, 0.0f, 0.0f);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    glm::vec3 side(0.0f);
    // Works in two steps: move from the pivot to the rectangle's centre, then from the centre out
    // to the wanted side. The offsets follow the world's x and y axes, whatever the target's
    // rotation.
    const glm::vec2 size = targetRect.Size();
    float halfExtent = 0.0f;
    switch (pivotTarget) {
    case EPivotTarget::Left:
        side = -right, halfExtent = size.x / 2.0f;
        break;
    case EPivotTarget::Right:
        side = right, halfExtent = size.x / 2.0f;
        break;
    case EPivotTarget::Up:
        side = up, halfExtent = size.y / 2.0f;
        break;
    case EPivotTarget::Down:
        side = -up, halfExtent = size.y / 2.0f;
        break;
    case EPivotTarget::Center:
        break;
    default:
        ThrowOutOfRange("pivotTarget", static_cast<int>(pivotTarget));
    }
    // The pivot is where the transform's position lies. For size (100, 40), pivot (0, 0), scale 1
    // and position (0, 0), the two shifts give the centre (50, 20), and Right adds 50 for (100,
    // 20). A pivot of 0.5 makes both shifts 0.
    const glm::vec2 pivot = glm::clamp(targetRect.Pivot(), glm::vec2(0.0f), glm::vec2(1.0f));
    glm::vec3 position = targetRect.GetTransform().Position();
    position += up * (size.y / 2.0f) * (1.0f - 2.0f * pivot.y) * scaleFactor;
    position += right * (size.x / 2.0f) * (1.0f - 2.0f * pivot.x) * scaleFactor;
    return position + side * halfExtent * scaleFactor;
}

// ---- flip card ----

void UiViewExtensions::FlipAndBack(FlipRoot &flipRoot) {
    if (flipRoot.IsInFlipAnimationProcess)
        return;
    // Raised before anything starts, so a second call during the flip returns above. The
    // completion in the RunAnimation methods lowers it.
    flipRoot.IsInFlipAnimationProcess = true;
    if (flipRoot.IsFlipBackAnimationFlag) {
        RunAnimationFlipBackToFront(flipRoot);
        return;
    }
    // The timer is started only on the way to the back; a turn to the front needs no automatic
    // return. Its 3 s count from the start of this flip, which itself takes 0.4 s.
    StartBackFlipTimer(flipRoot);
    RunAnimationFlipFrontToBack(flipRoot);
}

void UiViewExtensions::RunAnimationFlipFrontToBack(FlipRoot &view) {
    engine::ObjectRef<FlipRoot> ref(view);
    // Both flags change only when the flip has ended. The direction flag is set to true here, so
    // the next FlipAndBack takes the branch to the front.
    FlipFrontToBack(view, [ref] {
        if (!ref)
            return;
        ref->IsInFlipAnimationProcess = false;
        ref->IsFlipBackAnimationFlag = true;
    });
}

void UiViewExtensions::RunAnimationFlipBackToFront(FlipRoot &view) {
    engine::ObjectRef<FlipRoot> ref(view);
    FlipBackToFront(view, [ref] {
        if (!ref)
            return;
        ref->IsInFlipAnimationProcess = false;
        ref->IsFlipBackAnimationFlag = false;
    });
}

void UiViewExtensions::StartBackFlipTimer(FlipRoot &view) {
    engine::ObjectRef<FlipRoot> ref(view);
    engine::Tween timer = Runner().DelayedCall(DurationShowRootBack, [ref] {
        FlipRoot *card = ref.Get();
        // The card may have been turned by hand in the meantime. The timer acts only on a card
        // that is at rest with its back showing; otherwise it does nothing.
        if (card == nullptr || card->IsInFlipAnimationProcess || !card->IsFlipBackAnimationFlag)
            return;
        // The timer enters below FlipAndBack, so it has to raise the busy flag itself.
        card->IsInFlipAnimationProcess = true;
        RunAnimationFlipBackToFront(*card);
    });
    engine::TieTo(timer, view.GameObject());
}

void UiViewExtensions::FlipFrontToBack(FlipRoot &view, std::function<void()> complete) {
    Flip(view, true, std::move(complete));
}

void UiViewExtensions::FlipBackToFront(FlipRoot &view, std::function<void()> complete) {
    Flip(view, false, std::move(complete));
}

// Both directions share this: the visible face is squashed to height 0, the faces are swapped
// while nothing can be seen, and the other face grows to height 1. Each half takes 0.2 s.
void UiViewExtensions::Flip(FlipRoot &view, bool toBack, std::function<void()> complete) {
    engine::RectTransform *from = toBack ? view.RootFront.Get() : view.RootBack.Get();
    engine::RectTransform *to = toBack ? view.RootBack.Get() : view.RootFront.Get();
    if (from == nullptr || to == nullptr) {
        engine::Log::Error("UiViewExtensions", "flip card " + view.Name() + " lacks a face");
        // The completion still runs, at once, so the busy flag raised by the caller is lowered and
        // the card does not stay locked.
        if (complete)
            complete();
        return;
    }
    engine::ObjectRef<engine::RectTransform> hidden(from);
    engine::ObjectRef<engine::RectTransform> shown(to);
    engine::Sequence flip = Runner().NewSequence();
    flip.Append(engine::ScaleYTo(Runner(), from->GetTransform(), 0.0f, DurationFlipAnimation));
    // The swap sits between the two halves, when the old face has no height. Done earlier, it
    // would cut off a face that is still visible.
    flip.AppendCallback([hidden, shown] {
        if (!hidden || !shown)
            return;
        shown->GameObject().SetActive(true);
        hidden->GameObject().SetActive(false);
        // A face that has not been flipped yet may still have full height, so it is flattened here
        // to let the second half grow from 0.
        shown->GetTransform().SetLocalScale({1.0f, 0.0f, 1.0f});
    });
    flip.Append(engine::ScaleYTo(Runner(), to->GetTransform(), 1.0f, DurationFlipAnimation));
    if (complete)
        flip.OnComplete(std::move(complete));
}

} // namespace game
