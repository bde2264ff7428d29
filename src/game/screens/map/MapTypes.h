#pragma once
// Registers the views of the islands map and its panel.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterMapViewTypes(engine::TypeRegistry &registry);

} // namespace game
