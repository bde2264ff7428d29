#pragma once
// What the units' behaviour graphs may name of the characters: the value
// types of their blackboards and the view's operations they call.

namespace engine {
class TaskRegistry;
}

namespace game {

void RegisterCharacterGraphTypes(engine::TaskRegistry &tasks);

} // namespace game
