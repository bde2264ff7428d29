#pragma once
// One text element of a view paired with the key of the text it shows.

#include "engine/scene/ObjectRef.h"

#include <string>

namespace engine {
class Text;
class TypeRegistry;
} // namespace engine

namespace game {

struct LocalizationItem {
    engine::ObjectRef<engine::Text> TextField;
    std::string Key;

    static void RegisterType(engine::TypeRegistry &registry);
};

} // namespace game
