#pragma once
// Registers the views of the battle screens: the start panel, the result
// screen, the enemy level caption and the ballista HUD.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterBattleScreenTypes(engine::TypeRegistry &registry);

} // namespace game
