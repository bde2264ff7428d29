#pragma once
// The matchers of the context "Game": one cached all-of matcher per
// component, made on first read and kept for the process, and the compound
// forms. A none-of part is added with the framework's `NoneOf`.

#include "engine/ecs/Matcher.h"
#include "game/core/ecs/GameComponentTable.h"

#include <initializer_list>

namespace game {

class GameMatcher {
public:
#define CASTLE_MATCHER_ROW(i, Name, ...) static const engine::Matcher &Name();
#define CASTLE_MATCHER_FLAG(i, Name, prop, Record) static const engine::Matcher &Name();
    CASTLE_GAME_COMPONENTS(CASTLE_MATCHER_ROW, CASTLE_MATCHER_ROW, CASTLE_MATCHER_ROW, CASTLE_MATCHER_FLAG)
#undef CASTLE_MATCHER_ROW
#undef CASTLE_MATCHER_FLAG

    static engine::Matcher AllOf(std::initializer_list<int> indices);
    static engine::Matcher AllOf(std::initializer_list<engine::Matcher> matchers);
    static engine::Matcher AnyOf(std::initializer_list<int> indices);
    static engine::Matcher AnyOf(std::initializer_list<engine::Matcher> matchers);
};

} // namespace game
