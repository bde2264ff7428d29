/*
 * Registers an SDL event watch for the object's lifetime and maps what it sees to kernel calls.
 * SDL runs the watch as an event is added, before the queue is polled, and may do so on another
 * thread.
 */
#include "app/WindowStateEvents.h"

#include "engine/kernel/Kernel.h"

#include <SDL.h>

namespace app {
namespace {

int Watch(void *self, SDL_Event *event) {
    auto &kernel = *static_cast<engine::Kernel *>(self);
    switch (event->type) {
    case SDL_WINDOWEVENT:
        switch (event->window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            kernel.SetFocused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            kernel.SetFocused(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            kernel.SetPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            kernel.SetPaused(false);
            break;
        default:
            break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        kernel.SetPaused(true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        kernel.SetPaused(false);
        break;
    default:
        break;
    }
    // SDL ignores a watch's result, so this filters nothing.
    return 1;
}

} // namespace

WindowStateEvents::WindowStateEvents(engine::Kernel &kernel) : _kernel(kernel) {
    SDL_AddEventWatch(&Watch, &_kernel);
}

WindowStateEvents::~WindowStateEvents() {
    // SDL finds the watch by function and pointer together, so both must match the add.
    SDL_DelEventWatch(&Watch, &_kernel);
}

} // namespace app
