#pragma once
// Registers the developer console's views and the frame-rate monitor.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterConsoleViewTypes(engine::TypeRegistry &registry);

} // namespace game
