#pragma once
// A row of stars, lit one by one with an animation or all at once. Each star
// object has its own animator (trigger "starActivate"); its parent, the star
// slot, has another.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class Animator;
}

namespace game {

class UiStarsView : public UiView {
public:
    static constexpr const char *StarActivateTrigger = "starActivate";

    static void RegisterType(engine::TypeRegistry &registry);

    float spawnStarsDelay = 0.5f;                                    // between two stars, unscaled
    std::vector<engine::ObjectRef<engine::Animator>> starsAnimators; // one per star, in display order

    // Hides every star, then lights the first `value` of them: one each
    // `spawnStarsDelay` seconds with the animation, all now without.
    void SetStarsCount(int value, bool showAnimation);
    void HideAllStars();
    // Lights star number `value` (1-based, the last one above the row).
    void SetNextStarsActive(int value);

private:
    void LightStar(size_t index, bool showAnimation);

    std::vector<engine::Tween> _pendingStars; // lights not yet due
};

} // namespace game
