/*
 * Registers the internet-dependent button with the engine as a child of ButtonSmartBase.
 */
#include "game/screens/common/ButtonSmart.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

void ButtonSmart::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<ButtonSmart>("ButtonSmart").Base<ButtonSmartBase>();
}

} // namespace game
