#pragma once
// The scene object of "game" that holds the root under which pooled objects
// are kept.

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/Transform.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class GameSceneConfig : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::Transform *PoolRoot() const { return poolRoot.Get(); }

    engine::ObjectRef<engine::Transform> poolRoot;
};

} // namespace game
