/*
 * Tests membership by comparing addresses; null is refused first, because a held reference whose
 * view is gone would otherwise equal it.
 */
#include "game/ui_framework/UiSchemeViewBuilder.h"

#include <algorithm>

namespace game {

bool UiSchemeViewBuilder::Contains(const UiView *view) const {
    if (view == nullptr)
        return false;
    return std::any_of(_views.begin(), _views.end(),
                       [view](const engine::ObjectRef<UiView> &held) { return held.Get() == view; });
}

} // namespace game
