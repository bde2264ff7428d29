#pragma once
// Registers the views of the no-ads popup, the purchased banner and the shop.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterOffersViewTypes(engine::TypeRegistry &registry);

} // namespace game
