#pragma once
// One key/value row of a settings table.

#include "game/config/quorvel/FieldTable.h"

#include <string>

namespace game {

struct ConfigScheme {
    std::string Key;
    std::string Value;

    static const quorvel::FieldTable<ConfigScheme> &Fields();
};

} // namespace game
