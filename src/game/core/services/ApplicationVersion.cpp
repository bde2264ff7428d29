/*
 * Returns the version text that a macro supplies at compile time.
 */
#include "game/core/services/ApplicationVersion.h"

namespace game {

const char *ApplicationVersion() {
    return CASTLE_APPLICATION_VERSION;
}

} // namespace game
