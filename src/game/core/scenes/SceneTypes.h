#pragma once
// Registers the scene types of level loading with the content registry.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterSceneTypes(engine::TypeRegistry &registry);

} // namespace game
