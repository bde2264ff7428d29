/*
 * Holds a handle and a separate flag, so a link whose entity was destroyed still counts as linked
 * until Unlink.
 */
#include "engine/ecs/EntityLink.h"

namespace engine {

void EntityLink::Link(Entity &entity) {
    if (_isLinked)
        throw EcsError("EntityLink is already linked; cannot link it to " + entity.ToString());
    _entity = entity.Handle();
    _isLinked = true;
}

void EntityLink::Unlink() {
    if (!_isLinked)
        throw EcsError("EntityLink is not linked; cannot unlink it");
    _entity = {};
    _isLinked = false;
}

} // namespace engine
