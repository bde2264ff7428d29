#pragma once
// The effects every screen shares: fades of panels, the press effect and
// the click signal of buttons, slides from a screen edge, a pulse, a press
// bounce, side pivots and hint positions, and the flip card. All run on
// TweenRunner::Main(). Fades ignore the time scale; everything else runs
// on scaled time, slides with the given ease and the rest with the
// runner's default. Every `complete` may be empty; when given it runs once,
// when the animation ends.

#include "game/ui_framework/EAnimationTarget.h"
#include "game/ui_framework/EPivotTarget.h"

#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <functional>

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class SignalBus;
} // namespace engine

namespace game {

class FlipRoot;
class UiView;

class UiViewExtensions {
public:
    static constexpr float ExpandTime = 0.4f;            // a slide
    static constexpr float FadeTime = 0.5f;              // a fade in
    static constexpr float FadeOutTime = 0.1666667f;     // a fade out
    static constexpr float DurationFlipAnimation = 0.2f; // each half of a flip
    static constexpr float DurationShowRootBack = 3.0f;  // how long the back shows

    static engine::TweenRunner &Runner();

    // Fades. `view` is not read: the animated objects are the arguments.
    // The fade in resets the scale to 1 and the alpha to 0, then punches the
    // scale while the alpha rises; it dies, without `complete`, with the
    // object of `rectTransform`.
    static engine::Sequence FadeIn(UiView *view, engine::RectTransform &rectTransform, engine::CanvasGroup &canvasGroup,
                                   std::function<void()> complete);
    static engine::Tween FadeOut(UiView *view, engine::CanvasGroup &canvasGroup, std::function<void()> complete);
    static engine::Tween FadeOut(UiView *view, engine::CanvasGroup &canvasGroup, float fadeTime,
                                 std::function<void()> complete);

    // Buttons. A press effect punches the scale of an enabled button on each
    // click, for as long as the button lives.
    static void EnableButtonEffects(UiView &view);
    static void AddEffectOnButton(engine::Button &button);
    // Every button and toggle active under the view now fires
    // SignalButtonClick with its rectangle when clicked, until the view is
    // destroyed. Controls inactive now, or added later, are not wired.
    static void AddSignalClick(UiView &view, engine::SignalBus &signalBus);

    // Slides of the anchored position. A value outside EAnimationTarget
    // throws std::out_of_range naming "target" before anything moves.
    static void CollapseAnimation(UiView *view, engine::RectTransform &rectTransform, EAnimationTarget target,
                                  std::function<void()> complete, engine::Ease ease);
    // `view` is searched for a safe area, whose unsafe x widens a side slide.
    static void ExpandAnimation(UiView &view, engine::RectTransform &rectTransform, EAnimationTarget target,
                                std::function<void()> complete, engine::Ease ease);

    // `count` pulses to 1.1 and back (0.5 s each); one at least.
    static void Pulsating(engine::RectTransform &targetRect, int count, std::function<void()> complete);
    static engine::Sequence ButtonPressAnim(engine::Image &imageActionRoot);

    // Sides. A value outside EPivotTarget throws std::out_of_range naming "pivotTarget".
    static glm::vec2 GetPivotFromDirectionTarget(EPivotTarget pivotTarget);
    // The world position of the middle of that side (the centre for Center).
    static glm::vec3 GetHintPosition(engine::RectTransform &targetRect, EPivotTarget pivotTarget, float scaleFactor);

    // Flip card: turns to the back (and by itself back to the front after
    // DurationShowRootBack), or to the front when the back shows; nothing
    // while a flip runs.
    static void FlipAndBack(FlipRoot &flipRoot);
    static void RunAnimationFlipFrontToBack(FlipRoot &view);
    static void RunAnimationFlipBackToFront(FlipRoot &view);
    static void StartBackFlipTimer(FlipRoot &view);
    static void FlipFrontToBack(FlipRoot &view, std::function<void()> complete);
    static void FlipBackToFront(FlipRoot &view, std::function<void()> complete);

private:
    static void Flip(FlipRoot &view, bool toBack, std::function<void()> complete);
};

} // namespace game
