/*
 * Expands the component table into parallel lists of names and record types, each built on first
 * use and then shared.
 */
#include "game/core/ecs/GameComponentsLookup.h"

#include "game/core/ecs/GameComponents.h"

namespace game {

#define CASTLE_NAME_ROW(i, Name, ...) #Name,
#define CASTLE_NAME_FLAG(i, Name, prop, Record) #Name,
// The full ::game:: path is needed because BuildingSquadRepair and BotCanvasParent are also index
// constants of GameComponentsLookup, which would hide the record classes inside its methods.
#define CASTLE_TYPE_ROW(i, Name, prop, Record, ...) std::type_index(typeid(::game::Record)),
#define CASTLE_TYPE_FLAG(i, Name, prop, Record) std::type_index(typeid(::game::Record)),
#define CASTLE_COUNT_ROW(...) +1

// Each row becomes +1, so 46 rows sum to 46. Only the count is checked, not the indices.
static_assert(0 CASTLE_GAME_COMPONENTS(CASTLE_COUNT_ROW, CASTLE_COUNT_ROW, CASTLE_COUNT_ROW, CASTLE_COUNT_ROW) ==
                  GameComponentsLookup::TotalComponents,
              "the component table and TotalComponents disagree");

const std::vector<std::string> &GameComponentsLookup::componentNames() {
    // Entries are placed by row position, so rows must stay in index order.
    static const std::vector<std::string> names{
        CASTLE_GAME_COMPONENTS(CASTLE_NAME_ROW, CASTLE_NAME_ROW, CASTLE_NAME_ROW, CASTLE_NAME_FLAG)};
    return names;
}

const std::vector<std::type_index> &GameComponentsLookup::componentTypes() {
    static const std::vector<std::type_index> types{
        CASTLE_GAME_COMPONENTS(CASTLE_TYPE_ROW, CASTLE_TYPE_ROW, CASTLE_TYPE_ROW, CASTLE_TYPE_FLAG)};
    return types;
}

#undef CASTLE_NAME_ROW
#undef CASTLE_NAME_FLAG
#undef CASTLE_TYPE_ROW
#undef CASTLE_TYPE_FLAG
#undef CASTLE_COUNT_ROW

} // namespace game
