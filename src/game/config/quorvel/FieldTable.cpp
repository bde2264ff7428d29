/*
 * Scans the fields in declaration order, so the first of two equal names wins.
 */
#include "game/config/quorvel/FieldTable.h"

namespace quorvel {

int FieldTableBase::Find(std::string_view name) const {
    for (size_t i = 0; i < _infos.size(); ++i) {
        if (_infos[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace quorvel
