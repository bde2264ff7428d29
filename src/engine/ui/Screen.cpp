/*
 * Keeps the process-wide screen size and an optional safe area in one static state, created on
 * first use. Size and area are stored separately and combined only when the safe area is read.
 */
#include "engine/ui/Screen.h"

#include "engine/kernel/Log.h"

#include <optional>

namespace engine {

namespace {

struct ScreenState {
    glm::vec2 size = Screen::kDefaultSize;
    std::optional<UiRect> safeArea;
};

ScreenState &State() {
    static ScreenState state;
    return state;
}

} // namespace

glm::vec2 Screen::Size() {
    return State().size;
}

float Screen::Aspect() {
    return State().size.x / State().size.y;
}

void Screen::SetSize(glm::vec2 pixels) {
    // Written as a negated test so that NaN is refused too. Sizes stay at least 1, which keeps
    // divisions by them valid.
    if (!(pixels.x >= 1.0f && pixels.y >= 1.0f)) {
        Log::ErrorF("Screen", "SetSize: {0}x{1} is no screen size; kept {2}x{3}", pixels.x, pixels.y, State().size.x,
                    State().size.y);
        return;
    }
    State().size = pixels;
}

UiRect Screen::SafeArea() {
    UiRect whole{0.0f, 0.0f, State().size.x, State().size.y};
    if (!State().safeArea)
        return whole;
    // Clipped on reading, so an area set earlier still fits after the screen shrinks.
    return UiRect::Intersect(*State().safeArea, whole);
}

void Screen::SetSafeArea(const UiRect &area) {
    State().safeArea = area;
}

void Screen::ClearSafeArea() {
    State().safeArea.reset();
}

void Screen::Reset() {
    State() = ScreenState{};
}

} // namespace engine
