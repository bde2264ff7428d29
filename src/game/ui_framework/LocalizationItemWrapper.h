#pragma once
// A content-authoring record: a text key with its arguments. Nothing reads
// it at run time.

#include <string>
#include <vector>

namespace game {

struct LocalizationItemWrapper {
    std::string Key;
    std::vector<std::string> Args;
};

} // namespace game
