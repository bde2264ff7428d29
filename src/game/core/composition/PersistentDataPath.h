#pragma once
// The folder where the save file and the SDK's state live, as the
// application scope receives it from the platform.

#include <string>

namespace game {

struct PersistentDataPath {
    std::string path; // no trailing separator; the save file is path + "/gamedata"
};

} // namespace game
