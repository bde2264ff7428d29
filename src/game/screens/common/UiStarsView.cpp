/*
 * Lights a row of stars, at once or spaced out by delayed calls. SetStarsCount darkens the row,
 * kills what an earlier call left pending and then sends each star through LightStar, directly or
 * when its delay ends. SetNextStarsActive bypasses that path: it triggers a single star and leaves
 * the pending ones alone.
 */
#include "game/screens/common/UiStarsView.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"

#include <algorithm>

namespace game {

void UiStarsView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiStarsView>("UiStarsView")
        .Base<UiView>()
        .Field("spawnStarsDelay", &UiStarsView::spawnStarsDelay)
        .Field("starsAnimators", &UiStarsView::starsAnimators);
}

void UiStarsView::SetStarsCount(int value, bool showAnimation) {
    HideAllStars();
    // A new count replaces the lights an earlier call still has pending.
    for (engine::Tween &pending : _pendingStars)
        pending.Kill();
    _pendingStars.clear();
    // Capped at the row's length, so 5 on a row of three lights 3; zero or a negative value skips
    // the loop and the row stays dark.
    const int count = std::min(value, static_cast<int>(starsAnimators.size()));
    engine::ObjectRef<UiStarsView> self(this);
    for (int i = 0; i < count; ++i) {
        // At the default 0.5 s, stars 0, 1 and 2 light after 0, 0.5 and 1 s. The first needs no
        // tween, and without the animation none does.
        const float delay = showAnimation ? static_cast<float>(i) * spawnStarsDelay : 0.0f;
        if (delay <= 0.0f) {
            LightStar(static_cast<size_t>(i), showAnimation);
            continue;
        }
        engine::Tween call = engine::TweenRunner::Main().DelayedCall(delay, [self, i, showAnimation] {
            // Resolved when the call fires, not when it is made, so a view that is gone by then is
            // skipped.
            if (UiStarsView *view = self.Get())
                view->LightStar(static_cast<size_t>(i), showAnimation);
        });
        call.SetIgnoreTimeScale(true);
        engine::TieTo(call, GameObject());
        _pendingStars.push_back(call);
    }
}

void UiStarsView::HideAllStars() {
    for (const auto &star : starsAnimators) {
        if (engine::Animator *animator = star.Get())
            animator->GameObject().SetActive(false);
    }
}

void UiStarsView::SetNextStarsActive(int value) {
    if (value < 1 || starsAnimators.empty())
        return;
    // Turns the 1-based number into an index: on a row of three, 1 gives 0 and 7 gives 2. The
    // guard above keeps both subtractions from wrapping around in size_t.
    const size_t index = std::min(static_cast<size_t>(value - 1), starsAnimators.size() - 1);
    engine::Animator *animator = starsAnimators[index].Get();
    if (animator == nullptr)
        return;
    animator->GameObject().SetActive(true);
    animator->SetTrigger(StarActivateTrigger);
}

void UiStarsView::LightStar(size_t index, bool showAnimation) {
    engine::Animator *animator = index < starsAnimators.size() ? starsAnimators[index].Get() : nullptr;
    if (animator == nullptr)
        return;
    // The slot goes to full scale first; its own animator is then enabled only for an animated
    // light, so without one it stays off and the scale set here holds.
    if (engine::Transform *slot = animator->GetTransform().Parent()) {
        slot->SetLocalScale(glm::vec3(1.0f));
        if (auto *slotAnimator = slot->GameObject().GetComponent<engine::Animator>())
            slotAnimator->SetEnabled(showAnimation);
    }
    animator->GameObject().SetActive(true);
    if (showAnimation)
        animator->SetTrigger(StarActivateTrigger);
}

} // namespace game
