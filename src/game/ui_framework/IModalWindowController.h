#pragma once
// OK notification windows on the modal canvas of the application scope.

#include <functional>
#include <string>

namespace engine {
class SceneObject;
}

namespace game {

class UiView;

class IModalWindowController {
public:
    virtual ~IModalWindowController() = default;

    // Opens a window showing `description`; its OK button and its background
    // each close it and then run `handlerClose` (may be empty). None, logged,
    // when no window could be made.
    virtual UiView *UiNotificationOk(const std::string &description, std::function<void()> handlerClose) = 0;
    // Destroys a window's object; the canvas goes inactive once only its
    // fixed content is left.
    virtual void DestroyWindow(engine::SceneObject *window) = 0;
};

} // namespace game
