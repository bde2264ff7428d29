#pragma once
// Turns the window's focus and minimise events, and the system's background
// and foreground notices, into the kernel's focus and pause state while it lives.

namespace engine {
class Kernel;
}

namespace app {

class WindowStateEvents {
public:
    explicit WindowStateEvents(engine::Kernel &kernel);
    ~WindowStateEvents();
    WindowStateEvents(const WindowStateEvents &) = delete;
    WindowStateEvents &operator=(const WindowStateEvents &) = delete;

private:
    engine::Kernel &_kernel;
};

} // namespace app
