#pragma once
// Registers the tutorial controller, the step base and the step kinds as
// scene component types with their fields, and their injection.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterTutorialTypes(engine::TypeRegistry &registry);

} // namespace game
