/*
 * Reads a guid on demand and keeps what it found, by one route for scene objects and another for
 * entity views. After a successful read the argument is no longer consulted, so one lookup must
 * serve one object only.
 */
#include "game/battle/MapGuidLookup.h"

#include "game/battle/MapGuid.h"
#include "game/core/ecs/IViewObject.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"

namespace game {

const std::string &MapGuidLookup::Guid(const engine::SceneObject &object) const {
    if (!_mapGuid)
        _mapGuid = object.GetComponent<MapGuid>();
    if (!_mapGuid)
        return Missing(object.Name());
    return _mapGuid->Guid();
}

const std::string &MapGuidLookup::Guid(const IViewObject &object) const {
    if (!_viewGuid)
        _viewGuid = object.MapGuid();
    if (!_viewGuid)
        return Missing(object.Name());
    return *_viewGuid;
}

const std::string &MapGuidLookup::Missing(const std::string &objectName) const {
    if (!_hasReportedMissing) {
        _hasReportedMissing = true;
        engine::Log::Error("", "not found guid for " + objectName);
    }
    // Static, because callers receive a reference that must outlive this call.
    static const std::string kNone;
    return kNone;
}

} // namespace game
