#pragma once
// The application's version: the build's project version, the one text the
// settings screen shows and the save file is stamped with.

namespace game {

const char *ApplicationVersion();

} // namespace game
