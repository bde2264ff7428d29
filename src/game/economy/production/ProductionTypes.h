#pragma once
// Content registration of the production, converter and collection components.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterProductionTypes(engine::TypeRegistry &registry);

} // namespace game
