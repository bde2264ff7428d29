#pragma once
// Registers the structural, army and combat building components as content
// types with their fields ("OcCastle", "OcProductionCharacter", ...), with
// the aim marker, the collectables' variant look and the barracks row.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterOcComponentTypes(engine::TypeRegistry &registry);

} // namespace game
