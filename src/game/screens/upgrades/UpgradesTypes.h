#pragma once
// Registers the views of the barracks upgrade panel.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterUpgradesViewTypes(engine::TypeRegistry &registry);

} // namespace game
