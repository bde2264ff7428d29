/*
 * Holds the process-wide contexts and resets them together.
 */
#include "game/core/ecs/Contexts.h"

#include <exception>

namespace game {

Contexts &Contexts::sharedInstance() {
    static Contexts instance;
    return instance;
}

Contexts::Contexts() : _game(std::make_unique<GameContext>()) {}

void Contexts::Reset() {
    std::exception_ptr failure;
    for (engine::IContext *context : allContexts()) {
        try {
            context->Reset();
        } catch (...) {
            // Only the first failure is kept; it is rethrown after the loop, so one failing
            // context cannot stop the others from resetting.
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace game
