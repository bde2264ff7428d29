#pragma once
// The player's touches, mouse and keys from SDL events. The mouse acts as a
// touch; SDL's derived events (touches made from the mouse, mouse events made
// from touches) are dropped so nothing counts twice. Positions are drawable
// pixels with the origin at the bottom-left corner.

#include "engine/input/IInput.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace platform {

class SdlInput final : public engine::IInput {
public:
    // Positions are scaled to the window's drawable size.
    explicit SdlInput(SDL_Window *window) : _window(window) {}

    // Starts a frame: ended touches go, the rest become stationary.
    void BeginFrame();
    void HandleEvent(const SDL_Event &event);

    int TouchCount() const override { return static_cast<int>(_touches.size()); }
    engine::Touch GetTouch(int index) const override;
    bool IsKeyHeld(engine::Key key) const override;
    std::string TextTyped() const override { return _text; }

private:
    struct Tracked {
        int64_t device;
        int64_t finger;
        engine::Touch touch;
    };

    void Press(int64_t device, int64_t finger, glm::vec2 position);
    void Move(int64_t device, int64_t finger, glm::vec2 position);
    void Release(int64_t device, int64_t finger, glm::vec2 position);
    Tracked *Find(int64_t device, int64_t finger);
    int FreeId() const;
    glm::vec2 FromWindow(float x, float y) const;     // window points, top-left origin
    glm::vec2 FromNormalised(float x, float y) const; // 0..1 of the window, top-left origin

    SDL_Window *_window;
    std::vector<Tracked> _touches;
    std::array<bool, static_cast<size_t>(engine::Key::Count)> _held{};
    std::string _text;
};

} // namespace platform
