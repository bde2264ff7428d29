#pragma once
// Registers the shared screen parts (counters, smart buttons, star rows,
// helpers, world canvases) with the content type registry.

namespace engine {
class TypeRegistry;
}

namespace game {

// After the UI framework's types; the loading views and their idle motion are
// the application scope's own and are registered there.
void RegisterScreensCommonTypes(engine::TypeRegistry &registry);

} // namespace game
