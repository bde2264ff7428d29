#pragma once
// The level's character queries, from live groups of the context "Game"
// (characters with their view and no `Destroyed` flag).
//
// Lists are buffers the provider refills on the next call that uses them;
// `GetCharactersView` and `GetEntityByGuid` share one. A caller that walks a
// list while it may query again copies it first; walking a buffer while it
// is refilled is undefined behaviour.

#include <string_view>
#include <vector>

namespace game {

class GameEntity;

class ICharacterProvider {
public:
    virtual ~ICharacterProvider() = default;

    // The first character whose guid equals `guid`, or nothing.
    virtual GameEntity *GetEntityByGuid(std::string_view guid) = 0;
    // Every live character.
    virtual const std::vector<GameEntity *> &GetCharactersView() = 0;
    // Every live harvester bot.
    virtual const std::vector<GameEntity *> &GetResourceHarvest() = 0;
};

} // namespace game
