/*
 * Builds the matchers for the providers' groups; excluding `Destroyed` here spares each query its
 * own check, so a group obtained elsewhere would lack that filter.
 */
#include "game/core/providers/LiveGroups.h"

#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"

namespace game {

LiveGroups::Group &LiveGroups::Of(GameContext &context, const engine::Matcher &view) {
    return context.GetGroup(GameMatcher::AllOf({view}).NoneOf({GameMatcher::Destroyed()}));
}

LiveGroups::Group &LiveGroups::Of(GameContext &context, const engine::Matcher &view, const engine::Matcher &x) {
    return context.GetGroup(GameMatcher::AllOf({view, x}).NoneOf({GameMatcher::Destroyed()}));
}

} // namespace game
