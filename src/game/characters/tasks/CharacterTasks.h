#pragma once
// Registers the units' condition and action tasks under the names their
// graphs use, with their parameters.

namespace engine {
class TaskRegistry;
}

namespace game {

void RegisterCharacterTasks(engine::TaskRegistry &tasks);

} // namespace game
