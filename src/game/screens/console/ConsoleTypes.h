#pragma once
// Registers the developer console's views and the frame-rate monitor; the
// resources tab is an application type, for the UI development scene.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterConsoleViewTypes(engine::TypeRegistry &registry);

} // namespace game
