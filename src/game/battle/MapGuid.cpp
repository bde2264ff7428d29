/*
 * Ties the serialized name "_guid" to the private member that holds the text.
 */
#include "game/battle/MapGuid.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

void MapGuid::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<MapGuid>("MapGuid").Field("_guid", &MapGuid::_guid);
}

} // namespace game
