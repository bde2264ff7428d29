#pragma once
// A content-authoring mark naming a text key. Nothing reads it at run time.

#include <string>

namespace game {

struct LocalizationAttribute {
    std::string Value;
};

} // namespace game
