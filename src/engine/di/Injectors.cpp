/*
 * Holds the one shared table, created at the first Shared() call.
 */
#include "engine/di/Injectors.h"

namespace engine {

Injectors &Injectors::Shared() {
    static Injectors table;
    return table;
}

} // namespace engine
