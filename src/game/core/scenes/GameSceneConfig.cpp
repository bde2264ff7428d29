/*
 * Registers the scene component and its pool root under the names given here.
 */
#include "game/core/scenes/GameSceneConfig.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

void GameSceneConfig::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<GameSceneConfig>("GameSceneConfig").Field("poolRoot", &GameSceneConfig::poolRoot);
}

} // namespace game
