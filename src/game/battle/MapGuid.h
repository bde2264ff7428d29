#pragma once
// Placeholder: the persistent guid of a level object, the key of its saved
// state. The battle's owner replaces it.

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

#include <string>

namespace game {

class MapGuid : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry) {
        registry.Type<MapGuid>("MapGuid").Field("Guid", &MapGuid::Guid);
    }

    std::string Guid;
};

} // namespace game
