#pragma once
// What the player does with touch, mouse and keyboard this frame. Positions
// are screen pixels with the origin at the bottom-left corner and y up (the
// platform flips its own top-left coordinates). The mouse counts as a touch.

#include <glm/glm.hpp>

#include <string>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
    // Set only in the frame the touch went down.
    bool beganThisFrame = false;

    bool IsEnded() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

enum class Key { Up, Down, Left, Right, W, A, S, D, Backspace, Return, Escape, F12, Count };

class IInput {
public:
    virtual ~IInput() = default;

    // Touches of this frame, ended ones included for the frame they ended in.
    virtual int TouchCount() const = 0;
    virtual Touch GetTouch(int index) const = 0;

    // Whether the key is held now.
    virtual bool IsKeyHeld(Key key) const = 0;
    // Text typed this frame (UTF-8), for focused input fields.
    virtual std::string TextTyped() const = 0;
};

} // namespace engine
