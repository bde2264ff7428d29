#pragma once
// The component indices of the context "Game", with the names and record
// types of every index in order.

#include "game/core/ecs/GameComponentTable.h"

#include <string>
#include <typeindex>
#include <vector>

namespace game {

class GameComponentsLookup {
public:
#define CASTLE_LOOKUP_ROW(i, Name, ...) static constexpr int Name = i;
#define CASTLE_LOOKUP_FLAG(i, Name, prop, Record) static constexpr int Name = i;
    CASTLE_GAME_COMPONENTS(CASTLE_LOOKUP_ROW, CASTLE_LOOKUP_ROW, CASTLE_LOOKUP_ROW, CASTLE_LOOKUP_FLAG)
#undef CASTLE_LOOKUP_ROW
#undef CASTLE_LOOKUP_FLAG

    static constexpr int TotalComponents = 46;

    // The component names in index order.
    static const std::vector<std::string> &componentNames();
    // The record types in index order.
    static const std::vector<std::type_index> &componentTypes();
};

} // namespace game
