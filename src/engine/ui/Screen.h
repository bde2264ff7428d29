#pragma once
// The screen the canvases fill: its size in pixels and the safe area clear
// of cut-outs, in pixels with the origin at the bottom-left corner. The
// platform sets them when the window opens or changes; tests set them by hand.
// One screen per run, so it is process-wide like the device it stands for.

#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

namespace engine {

class Screen {
public:
    // The portrait window the game opens by default (also the headless size).
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;
    static constexpr glm::vec2 kDefaultSize{kDefaultWidth, kDefaultHeight};

    static glm::vec2 Size();
    static float Width() { return Size().x; }
    static float Height() { return Size().y; }
    // Width over height.
    static float Aspect();
    // A size below one pixel is refused with a log line. The safe area
    // follows the size unless one was set.
    static void SetSize(glm::vec2 pixels);
    static void SetSize(int width, int height) { SetSize(glm::vec2(width, height)); }

    // The whole screen unless the device reports cut-outs (never on desktop).
    static UiRect SafeArea();
    // Clipped to the screen; none goes back to the whole screen.
    static void SetSafeArea(const UiRect &area);
    static void ClearSafeArea();

    // Back to the defaults (tests).
    static void Reset();
};

} // namespace engine
