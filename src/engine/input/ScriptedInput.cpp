/*
 * Keeps the touches of the current frame in one list and changes their phases as calls arrive. A
 * lifted touch stays listed until NextFrame, so readers can see it end.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/kernel/Log.h"

#include <algorithm>

namespace engine {

Touch *ScriptedInput::Find(int id) {
    for (Touch &touch : _touches) {
        // Ended touches are passed over, so an id can be pressed again in the frame it was lifted;
        // the list then holds it twice, with at most one still down.
        if (touch.id == id && !touch.IsEnded())
            return &touch;
    }
    return nullptr;
}

bool ScriptedInput::IsHeld(int id) const {
    return const_cast<ScriptedInput *>(this)->Find(id) != nullptr;
}

void ScriptedInput::Press(int id, glm::vec2 position) {
    if (Find(id) != nullptr) {
        Log::ErrorF("ScriptedInput", "Press: touch {0} is already down", id);
        return;
    }
    _touches.push_back(Touch{id, position, TouchPhase::Began, true});
}

void ScriptedInput::Move(int id, glm::vec2 position) {
    Touch *touch = Find(id);
    if (touch == nullptr) {
        Log::ErrorF("ScriptedInput", "Move: touch {0} is not down", id);
        return;
    }
    touch->position = position;
    // A touch that went down this frame stays Began so the press is not lost.
    if (touch->phase != TouchPhase::Began)
        touch->phase = TouchPhase::Moved;
}

void ScriptedInput::Release(int id) {
    Touch *touch = Find(id);
    if (touch == nullptr) {
        Log::ErrorF("ScriptedInput", "Release: touch {0} is not down", id);
        return;
    }
    touch->phase = TouchPhase::Ended;
}

void ScriptedInput::NextFrame() {
    // Ended touches must go first, since the loop below would turn them back into held ones.
    std::erase_if(_touches, [](const Touch &touch) { return touch.IsEnded(); });
    for (Touch &touch : _touches) {
        touch.phase = TouchPhase::Stationary;
        touch.beganThisFrame = false;
    }
    _typed.clear();
}

} // namespace engine
