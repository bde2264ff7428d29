/*
 * Builds the tween timelines that fly currency icons: a glide with a "+" label, a burst, and a
 * throw with a "-" label. Each one takes its items from the pool that Pool() makes on demand, lays
 * out its steps up front, and ends an item's run by switching its object off. Steps run long after
 * the call has returned, so callbacks hold ObjectRefs and test them before touching anything. The
 * glide and the throw share PrepareItem, while the burst sets its items up inside timeline
 * callbacks, because they appear one after another.
 */
#include "game/screens/hud/UiFxView.h"

#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/ui_framework/AnimationUtils.h"
#include "game/ui_framework/ExtensionsUi.h"
#include "game/ui_framework/UiViewExtensions.h"

#include "engine/anim/Animator.h"
#include "engine/kernel/Log.h"
#include "engine/scene/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>
#include <utility>

namespace game {
namespace {

// The length of this clip decides how long a burst icon waits between appearing and flying off, so
// the name has to match the clip in the item's animator.
constexpr const char *kArriveClip = "UiFxItemArrive";
// Must stay above kAlphaTime. The glide's fade starts this long before the end and lasts 0.2 s, so
// its completion callback falls 0.2 s inside the parent timeline and not on its very last step.
constexpr float kFadeBeforeEnd = 0.4f;
constexpr float kAlphaTime = 0.2f;
// The throw draws an index from 10 to 19. The burst uses 0 to 9, so the two never share an index.
constexpr int kThrowIndexMin = 10;
constexpr int kThrowIndexEnd = 20; // exclusive

engine::Tween IconAlpha(engine::TweenRunner &runner, engine::Image &image, float to, float duration) {
    // The tween may outlive the image, so each step resolves the reference again and does nothing
    // once the image is gone.
    engine::ObjectRef<engine::Image> ref(image);
    return runner.Float(image.color.a, to, duration, [ref](float alpha) {
        if (engine::Image *shown = ref.Get())
            ExtensionsUi::SetAlpha(*shown, alpha);
    });
}

engine::Tween TextAlpha(engine::TweenRunner &runner, engine::Text &text, float to, float duration) {
    engine::ObjectRef<engine::Text> ref(text);
    return runner.Float(text.color.a, to, duration, [ref](float alpha) {
        if (engine::Text *shown = ref.Get())
            ExtensionsUi::SetAlpha(*shown, alpha);
    });
}

// Towards opaque white from whatever colour the text has when it starts.
engine::Tween TextToWhite(engine::TweenRunner &runner, engine::Text &text, float duration) {
    engine::ObjectRef<engine::Text> ref(text);
    // Copied once, so that every step blends from the same start; reading the live colour each
    // time would compound the change. With green at 0, t = 0.5 gives 0.5 and t = 1 gives 1.
    const engine::Color from = text.color;
    return runner.Float(0.0f, 1.0f, duration, [ref, from](float t) {
        if (engine::Text *shown = ref.Get())
            shown->color = {from.r + (1.0f - from.r) * t, from.g + (1.0f - from.g) * t, from.b + (1.0f - from.b) * t,
                            from.a + (1.0f - from.a) * t};
    });
}

// A null icon keeps whatever sprite the item already has, which is what the Test methods rely on.
void SetIcon(UiFxItemView &item, const engine::Sprite *icon) {
    if (icon != nullptr && item.ImageIcon.Get() != nullptr)
        item.ImageIcon->sprite = icon;
}

void Log(const char *what) {
    engine::Log::Info("UiFxView", std::string(what) + " complete");
}

} // namespace

// The strings repeat the member names, but the compiler checks only the member pointers. Renaming
// a member leaves its string as it was.
void UiFxItemView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiFxItemView>("UiFxItemView")
        .Base<UiView>()
        .Field("Body", &UiFxItemView::Body)
        .Field("ImageIcon", &UiFxItemView::ImageIcon)
        .Field("TextAmount", &UiFxItemView::TextAmount)
        .Field("animator", &UiFxItemView::animator)
        .Field("triggerArrive", &UiFxItemView::triggerArrive)
        .Field("triggerMove", &UiFxItemView::triggerMove);
}

void UiFxView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiFxView>("UiFxView")
        .Base<UiView>()
        .Field("FxItemView", &UiFxView::FxItemView)
        .Field("durationMove", &UiFxView::durationMove)
        .Field("animationInstanceInterval", &UiFxView::animationInstanceInterval)
        .Field("initialPositionRadius", &UiFxView::initialPositionRadius)
        .Field("TestRectTransformSource", &UiFxView::TestRectTransformSource)
        .Field("TestRectTransformTarget", &UiFxView::TestRectTransformTarget);
}

// Building is tried again on each call until it succeeds: a failure is logged and returns null but
// is not remembered, so a template set later still works. The returned pointer refers into the
// view's own optional and is valid only as long as the view.
TemplatePool<UiFxItemView> *UiFxView::Pool() {
    if (!_poolFxItem.has_value()) {
        UiFxItemView *itemTemplate = FxItemView.Get();
        // The template's parent becomes the parent handed to the pool, so a template without one
        // counts as a failure just like a missing template.
        engine::Transform *parent = itemTemplate != nullptr ? itemTemplate->GetTransform().Parent() : nullptr;
        if (parent == nullptr) {
            engine::Log::Error("UiFxView", "no item template under a parent");
            return nullptr;
        }
        _poolFxItem.emplace(*itemTemplate, *parent, kPoolSize);
    }
    return &*_poolFxItem;
}

UiFxItemView *UiFxView::PrepareItem(glm::vec3 position) {
    TemplatePool<UiFxItemView> *pool = Pool();
    UiFxItemView *item = pool != nullptr ? pool->GetFirstAvailable() : nullptr;
    if (item == nullptr)
        return nullptr;
    // Undoes what an earlier run left on the item, 1.2 after a glide or 0.5 after a throw. Scale
    // and position are set before activation so that the item does not show at its old place
    // first.
    item->GetTransform().SetLocalScale(glm::vec3(1.0f));
    item->GetTransform().SetPosition(position);
    item->GameObject().SetActive(true);
    return item;
}

void UiFxView::CollectSimpleAnimation(int amount, const engine::Sprite *icon, engine::Transform &rectTransformFrom,
                                      engine::Transform &rectTransformTo, std::function<void()> complete) {
    // The source position is read once, here; moving the source afterwards does not affect the
    // glide.
    CollectSimpleAnimation(amount, icon, rectTransformFrom.Position(), rectTransformTo, std::move(complete));
}

void UiFxView::CollectSimpleAnimation(int amount, const engine::Sprite *icon, glm::vec3 startPosition,
                                      engine::Transform &rectTransformTo, std::function<void()> complete) {
    UiFxItemView *item = PrepareItem(startPosition);
    // Without an item or an icon image nothing can be shown, yet `complete` still runs, inside
    // this call and before it returns. Callers must be ready for that immediate callback.
    if (item == nullptr || item->ImageIcon.Get() == nullptr) {
        if (complete)
            complete();
        return;
    }
    SetIcon(*item, icon);
    engine::Text *text = item->TextAmount.Get();
    if (text != nullptr)
        text->SetText("+" + std::to_string(amount));
    engine::TweenRunner &runner = UiViewExtensions::Runner();
    engine::Transform &itemTransform = item->GetTransform();
    // The glide moves the body when there is one, leaving the item's root at the start point;
    // otherwise the root itself travels.
    engine::Transform &body = item->Body.Get() != nullptr ? item->Body->GetTransform() : itemTransform;

    engine::Sequence main = runner.NewSequence();
    // PrepareItem has already put the item at this point, so the move works as a 0.05 s hold
    // before the icon appears.
    main.Append(engine::MoveTo(runner, itemTransform, startPosition, 0.05f).SetEase(engine::Ease::OutCubic));
    main.Append(IconAlpha(runner, *item->ImageIcon, 1.0f, kAlphaTime));
    if (text != nullptr)
        main.Join(TextAlpha(runner, *text, 1.0f, kAlphaTime));
    main.Join(engine::ScaleTo(runner, itemTransform, 1.2f, 0.1f).SetEase(engine::Ease::OutBack));
    // The target is sampled while the timeline is being built, so the glide heads for where the
    // target was at the call, even if it moves later.
    main.Append(engine::MoveTo(runner, body, rectTransformTo.Position(), 2.0f));
    // Join runs these beside the glide, over its first second only. They also bring a label that a
    // throw left red back to white.
    if (text != nullptr) {
        main.Join(engine::ScaleTo(runner, text->GetTransform(), 0.9f, 1.0f));
        main.Join(TextToWhite(runner, *text, 1.0f));
    }
    main.SetEase(engine::Ease::InOutSine);

    engine::ObjectRef<UiFxItemView> ref(item);
    engine::Sequence fade = runner.NewSequence();
    fade.Append(IconAlpha(runner, *item->ImageIcon, 0.0f, kAlphaTime));
    if (text != nullptr) {
        fade.Join(engine::ScaleTo(runner, text->GetTransform(), 0.8f, kAlphaTime));
        fade.Join(TextAlpha(runner, *text, 0.0f, kAlphaTime));
    }
    fade.OnComplete([ref] {
        if (UiFxItemView *done = ref.Get())
            done->GameObject().SetActive(false);
    });
    // The steps add up to 0.05 + 0.2 + 2.0 = 2.25 s on the timeline. The fade therefore goes in at
    // 1.85 and ends at 2.05, when the item is switched off, 0.2 s ahead of the end of the
    // timeline.
    main.Insert(main.Duration() - kFadeBeforeEnd, fade);
    main.OnComplete([complete = std::move(complete)] {
        if (complete)
            complete();
    });
    engine::TieTo(main, item->GameObject());
}

engine::Sequence UiFxView::CollectAdvanceAnimation(int rewardCount, const engine::Sprite *icon,
                                                   engine::Transform &rectTransformFrom,
                                                   engine::Transform &rectTransformTo, std::function<void()> complete) {
    engine::TweenRunner &runner = UiViewExtensions::Runner();
    engine::Sequence main = runner.NewSequence();
    // A reward of 50 shows 10 icons and a reward of 3 shows 3. Zero or less skips the loop and
    // leaves a timeline with nothing but its completion.
    const int count = std::min(rewardCount, kBurstMaximum);
    const glm::vec3 source = rectTransformFrom.Position();
    engine::ObjectRef<engine::Transform> target(rectTransformTo);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 scatter = AnimationUtils::GetInitialGoldenRatioPosition(source, i, initialPositionRadius);
        TemplatePool<UiFxItemView> *pool = Pool();
        UiFxItemView *item = pool != nullptr ? pool->GetFirstAvailable() : nullptr;
        // Running out of items shortens the burst but does not cancel it: icons already scheduled
        // still play and the sequence is still returned.
        if (item == nullptr)
            break;
        if (item->ImageIcon.Get() != nullptr)
            ExtensionsUi::SetAlpha(*item->ImageIcon, 0.0f);
        SetIcon(*item, icon);
        // With the default interval of 0.07, icon 3 gets 0.21 here, appears at 0.42 and takes off
        // at 0.42 plus the clip length. The real gap between icons is thus 0.14 s.
        const float at = static_cast<float>(i) * animationInstanceInterval;
        const float arrive = AnimationHelperStatic::GetAnimationDuration(item->animator.Get(), kArriveClip);
        engine::ObjectRef<UiFxItemView> ref(item);
        // Copied so that the callbacks need no pointer to the view, which might be gone by the
        // time they run.
        const float flight = durationMove;
        // Each item's steps sit on the main timeline at twice its spacing: a
        // callback at the very end of a nested sequence can fall just past
        // its parent's last step and never run.
        main.InsertCallback(2.0f * at, [ref, scatter] {
            UiFxItemView *shown = ref.Get();
            if (shown == nullptr)
                return;
            // Placed before it is switched on, so the icon first shows at its scatter point. Its
            // alpha, set to 0 when the burst was built, is raised to 1 just below.
            shown->GetTransform().SetLocalScale(glm::vec3(1.0f));
            shown->GetTransform().SetPosition(scatter);
            shown->GameObject().SetActive(true);
            if (shown->ImageIcon.Get() != nullptr)
                ExtensionsUi::SetAlpha(*shown->ImageIcon, 1.0f);
            if (shown->animator.Get() != nullptr)
                shown->animator->SetTrigger(shown->triggerArrive);
        });
        main.InsertCallback(2.0f * at + arrive, [ref, target, flight, &runner] {
            UiFxItemView *shown = ref.Get();
            // The target is read when this icon takes off, so later icons follow a target that has
            // moved. If the target is gone, the icon stays where it is for the flight time and is
            // then switched off.
            engine::Transform *to = target.Get();
            if (shown == nullptr)
                return;
            if (shown->animator.Get() != nullptr)
                shown->animator->SetTrigger(shown->triggerMove);
            engine::Transform &body =
                shown->Body.Get() != nullptr ? shown->Body->GetTransform() : shown->GetTransform();
            engine::Tween move = engine::MoveTo(runner, body, to != nullptr ? to->Position() : body.Position(), flight);
            move.OnComplete([ref] {
                if (UiFxItemView *done = ref.Get())
                    done->GameObject().SetActive(false);
            });
            // The flight is a tween of its own and not a step of the main timeline, so it is tied
            // to its item separately. With ten icons at the default settings the main timeline
            // ends at 1.26 s plus the clip length, and the last icon lands 0.4 s later.
            engine::TieTo(move, shown->GameObject());
        });
    }
    main.OnComplete([complete = std::move(complete)] {
        if (complete)
            complete();
    });
    // Left untied because it drives several items at once; the callbacks' own checks cover items
    // that disappear.
    return main;
}

void UiFxView::SpendingAnimation(int amount, const engine::Sprite *icon, glm::vec3 startPosition,
                                 std::function<void()> complete) {
    UiFxItemView *item = PrepareItem(startPosition);
    if (item == nullptr || item->ImageIcon.Get() == nullptr) {
        if (complete)
            complete();
        return;
    }
    engine::Text *text = item->TextAmount.Get();
    if (text != nullptr) {
        // Set on every throw, since a pooled label may have been turned white by an earlier glide.
        text->color = {1.0f, 0.0f, 0.0f, 1.0f};
        text->SetText("-" + std::to_string(amount));
    }
    SetIcon(*item, icon);
    const int k = engine::Random::Range(kThrowIndexMin, kThrowIndexEnd);
    const glm::vec3 end = AnimationUtils::GetInitialGoldenRatioPosition(startPosition, k, initialPositionRadius);
    engine::TweenRunner &runner = UiViewExtensions::Runner();
    engine::Transform &itemTransform = item->GetTransform();
    engine::Sequence sequence = runner.NewSequence();
    // The throw takes 0.5 s, with the icon fading in during the first 0.2. The shrink then runs
    // from 0.5 to 1.0 while the icon fades out between 0.5 and 0.7, so the item is already
    // invisible when it is switched off at 1.0.
    sequence.Append(engine::MoveTo(runner, itemTransform, end, 0.5f).SetEase(engine::Ease::OutCubic));
    sequence.Join(IconAlpha(runner, *item->ImageIcon, 1.0f, kAlphaTime));
    if (text != nullptr)
        sequence.Join(TextAlpha(runner, *text, 1.0f, kAlphaTime));
    sequence.Append(engine::ScaleTo(runner, itemTransform, 0.5f, 0.5f));
    sequence.Join(IconAlpha(runner, *item->ImageIcon, 0.0f, kAlphaTime));
    if (text != nullptr)
        sequence.Join(TextAlpha(runner, *text, 0.0f, kAlphaTime));
    engine::ObjectRef<UiFxItemView> ref(item);
    sequence.AppendCallback([ref] {
        if (UiFxItemView *done = ref.Get())
            done->GameObject().SetActive(false);
    });
    sequence.OnComplete([complete = std::move(complete)] {
        if (complete)
            complete();
    });
    engine::TieTo(sequence, item->GameObject());
}

void UiFxView::TestCollectSimpleAnimation() {
    if (TestRectTransformSource.Get() != nullptr && TestRectTransformTarget.Get() != nullptr)
        CollectSimpleAnimation(50, nullptr, TestRectTransformSource->GetTransform(),
                               TestRectTransformTarget->GetTransform(), [] { Log("CollectAnimation"); });
}

// The count of 50 is cut to kBurstMaximum, so this shows ten icons at most.
void UiFxView::TestCollectAdvanceAnimation() {
    if (TestRectTransformSource.Get() != nullptr && TestRectTransformTarget.Get() != nullptr)
        CollectAdvanceAnimation(50, nullptr, TestRectTransformSource->GetTransform(),
                                TestRectTransformTarget->GetTransform(), [] { Log("CollectAnimation"); });
}

void UiFxView::TestSpendingAnimation() {
    // Only a source is needed, because the throw works out its own end point.
    if (TestRectTransformSource.Get() != nullptr)
        SpendingAnimation(50, nullptr, TestRectTransformSource->GetTransform().Position(),
                          [] { Log("CollectAnimation"); });
}

} // namespace game
