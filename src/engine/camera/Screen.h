#pragma once
// The size in pixels of the surface the game draws to. The platform sets it
// when the window opens or resizes; headless runs keep the portrait default.

namespace engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;

    static int Width();
    static int Height();
    // Sizes below 1 pixel are refused with a log line.
    static void SetSize(int width, int height);
};

} // namespace engine
