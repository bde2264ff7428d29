#pragma once
// The content names and fields of the slot layouts, the squad formations
// and the squad, and the injection of the squad formations.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterFormationTypes(engine::TypeRegistry &registry);

} // namespace game
