#pragma once
// What the units' behaviour graphs may name of the characters: the value
// types of their blackboards, the view's operations they call and the
// units' condition and action tasks.

namespace engine {
class TaskRegistry;
}

namespace game {

void RegisterCharacterGraphTypes(engine::TaskRegistry &tasks);

} // namespace game
