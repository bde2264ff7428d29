#pragma once
// Asks for the joystick overlay from outside the screens.

#include <functional>

namespace game {

class IUiJoystickTutorialViewPresenter {
public:
    virtual ~IUiJoystickTutorialViewPresenter() = default;

    // Shows the overlay; `complete` (may be empty) runs after the first joystick input.
    virtual void ActivateScreenHelp(std::function<void()> complete) = 0;
};

} // namespace game
