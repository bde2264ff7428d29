#pragma once
// A configuration table the service cannot do without, or a stand-in for it.

#include "engine/kernel/Log.h"

#include <string>

namespace game {

// `table`, or `missing` (an empty table) with an error line when it failed to load.
template <class T> T &TableOrMissing(T *table, T &missing, const char *owner, const char *path) {
    if (table != nullptr)
        return *table;
    engine::Log::Error(owner, std::string("the table ") + path + " is not loaded; it is taken as empty");
    return missing;
}

} // namespace game
