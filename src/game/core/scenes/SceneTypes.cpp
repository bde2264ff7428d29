#include "game/core/scenes/SceneTypes.h"

#include "game/battle/MapGuid.h"
#include "game/core/scenes/GameSceneConfig.h"
#include "game/core/scenes/LevelSceneConfig.h"

namespace game {

void RegisterSceneTypes(engine::TypeRegistry &registry) {
    GameSceneConfig::RegisterType(registry);
    LevelSceneConfig::RegisterType(registry);
    // Every level scene's saved objects carry one.
    MapGuid::RegisterType(registry);
}

} // namespace game
