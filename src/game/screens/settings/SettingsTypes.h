#pragma once
// Registers the views of the top bar's button panel and the settings screen.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterSettingsViewTypes(engine::TypeRegistry &registry);

} // namespace game
