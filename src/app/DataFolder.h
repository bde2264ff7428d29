#pragma once
// Where the save file and preferences live.

#include <string>

namespace app {

// The override when given, else $XDG_DATA_HOME/castle, else ~/.local/share/castle;
// empty when none of those can be found.
std::string ResolveDataFolder(const std::string &overrideDir);

// Creates the folder (and parents) if needed; false with a reason on failure.
bool EnsureFolder(const std::string &path, std::string &error);

} // namespace app
