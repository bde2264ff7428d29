#pragma once
// Placeholder: the leader's joystick input, with the operation the level
// loader uses. The buildings' owner replaces it.

namespace game {

class IInputProvider {
public:
    virtual ~IInputProvider() = default;
    virtual void ShowInput(bool isShown) = 0;
};

} // namespace game
