/*
 * Passes the index count, the first creation index and the table's names and types to the engine's
 * context.
 */
#include "game/core/ecs/GameContext.h"

namespace game {

GameContext::GameContext()
    : engine::Context<GameEntity>(GameComponentsLookup::TotalComponents, 0,
                                  engine::ContextInfo{"Game", GameComponentsLookup::componentNames(),
                                                      GameComponentsLookup::componentTypes()}) {}

} // namespace game
