#pragma once
// Registers the content types of the application scope's template, the
// UI development scene and the sound definitions. The engine's UI types and
// the UI framework's views are registered first.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterAppScopeTypes(engine::TypeRegistry &registry);

} // namespace game
