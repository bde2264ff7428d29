#pragma once
// Registers the content types of the services scene "game": its scene
// container, the three level-scope installers, the buildings' scene
// components, and the screens and scene objects they bind that have no
// registration of their own yet. The UI
// framework's types are registered first.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterLevelScopeTypes(engine::TypeRegistry &registry);

} // namespace game
