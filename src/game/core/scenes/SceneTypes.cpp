#include "game/core/scenes/SceneTypes.h"

#include "game/battle/MapGuid.h"
#include "game/core/scenes/GameSceneConfig.h"
#include "game/core/scenes/LevelSceneConfig.h"

namespace game {

void RegisterSceneTypes(engine::TypeRegistry &registry) {
    GameSceneConfig::RegisterType(registry);
    LevelSceneConfig::RegisterType(registry);
    // Until the battle owner registers it with its own types.
    if (registry.Find("MapGuid") == nullptr)
        MapGuid::RegisterType(registry);
}

} // namespace game
