#pragma once
// The live groups the providers answer from: entities with a view component
// (and one more component when given) that are not flagged `Destroyed`, and
// the two reads every provider makes of them.

#include "engine/ecs/Group.h"
#include "engine/ecs/Matcher.h"

#include <vector>

namespace game {

class GameContext;
class GameEntity;

class LiveGroups {
public:
    using Group = engine::Group<GameEntity>;

    // all-of {view}, none-of {Destroyed}
    static Group &Of(GameContext &context, const engine::Matcher &view);
    // all-of {view, x}, none-of {Destroyed}
    static Group &Of(GameContext &context, const engine::Matcher &view, const engine::Matcher &x);

    // Clears `buffer`, fills it in group order and returns it.
    static const std::vector<GameEntity *> &Fill(const Group &group, std::vector<GameEntity *> &buffer) {
        group.GetEntities(buffer);
        return buffer;
    }
    // The first entity of the group's cached array, or nullptr.
    static GameEntity *First(Group &group) {
        const std::vector<GameEntity *> &entities = group.GetEntities();
        return entities.empty() ? nullptr : entities.front();
    }
};

} // namespace game
