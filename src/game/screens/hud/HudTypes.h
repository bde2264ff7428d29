#pragma once
// Registers the views of the top bar, the hints and the overlays.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterHudViewTypes(engine::TypeRegistry &registry);

} // namespace game
