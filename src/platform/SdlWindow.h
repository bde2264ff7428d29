#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context and the
// ImGui SDL2/OpenGL3 backends. Nothing outside src/platform sees SDL or GL.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace platform {

class SdlInput;

struct WindowSettings {
    int width = 720;
    int height = 1280;
    std::string title = "Castle";
    bool vsync = false;
};

class SdlWindow {
public:
    // Opens the window; on failure returns null and says why in `error`.
    static std::unique_ptr<SdlWindow> Open(const WindowSettings &settings, std::string &error);
    ~SdlWindow();
    SdlWindow(const SdlWindow &) = delete;
    SdlWindow &operator=(const SdlWindow &) = delete;

    // Handles pending events; false once the player closed the window or pressed Escape.
    // With an input attached, starts its frame and hands it every event.
    bool PumpEvents();
    void SetInput(SdlInput *input) { _input = input; }

    // One drawn frame: BeginFrame clears and opens the ImGui frame, EndFrame
    // draws it, Present shows it.
    void BeginFrame();
    void EndFrame();
    void Present();

    // Saves the finished frame (call between EndFrame and Present) as a PNG;
    // false with a log line on failure.
    bool SaveScreenshot(const std::string &path);
    // The finished frame's pixels as RGBA, bottom row first (same timing).
    std::vector<uint8_t> ReadFrame() const;

    int DrawableWidth() const;
    int DrawableHeight() const;
    SDL_Window *Handle() const { return _window; }

private:
    SdlWindow() = default;
    SDL_Window *_window = nullptr;
    void *_glContext = nullptr;
    bool _imguiReady = false;
    bool _quitRequested = false;
    SdlInput *_input = nullptr;
};

} // namespace platform
