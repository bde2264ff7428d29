/*
 * Registers the two faces as content fields; the flip flags stay unregistered, being run-time
 * state.
 */
#include "game/ui_framework/FlipRoot.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace game {

void FlipRoot::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<FlipRoot>("FlipRoot").Field("RootFront", &FlipRoot::RootFront).Field("RootBack", &FlipRoot::RootBack);
}

} // namespace game
