/*
 * Builds the matchers by which entities are selected on their components. Single-component
 * matchers are generated from the component table and cached; the AllOf and AnyOf forms build a
 * new matcher on every call. Both kinds pass through one helper that attaches the component names.
 */
#include "game/core/ecs/GameMatcher.h"

#include "game/core/ecs/GameComponentsLookup.h"

namespace game {
namespace {

engine::Matcher Named(engine::Matcher matcher) {
    // Passes the address of the lookup's name table, not a copy, so the table has to outlive the
    // matchers using it.
    matcher.SetComponentNames(&GameComponentsLookup::componentNames());
    return matcher;
}

} // namespace

// The trailing `...` swallows the field arguments, so one row body serves components with one, two
// or five fields.
#define CASTLE_MATCHER_ROW(i, Name, ...)                                                                               \
    const engine::Matcher &GameMatcher::Name() {                                                                       \
        static const engine::Matcher matcher = Named(engine::Matcher::AllOf({GameComponentsLookup::Name}));            \
        return matcher;                                                                                                \
    }
#define CASTLE_MATCHER_FLAG(i, Name, prop, Record) CASTLE_MATCHER_ROW(i, Name)
CASTLE_GAME_COMPONENTS(CASTLE_MATCHER_ROW, CASTLE_MATCHER_ROW, CASTLE_MATCHER_ROW, CASTLE_MATCHER_FLAG)
#undef CASTLE_MATCHER_ROW
#undef CASTLE_MATCHER_FLAG

engine::Matcher GameMatcher::AllOf(std::initializer_list<int> indices) {
    return Named(engine::Matcher::AllOf(indices));
}
engine::Matcher GameMatcher::AllOf(std::initializer_list<engine::Matcher> matchers) {
    return Named(engine::Matcher::AllOf(matchers));
}
engine::Matcher GameMatcher::AnyOf(std::initializer_list<int> indices) {
    return Named(engine::Matcher::AnyOf(indices));
}
engine::Matcher GameMatcher::AnyOf(std::initializer_list<engine::Matcher> matchers) {
    return Named(engine::Matcher::AnyOf(matchers));
}

} // namespace game
