#pragma once
// The guid read of the objects that ask for their guid late (character
// views, collectables, reward-chest spots, tutorial steps): the MapGuid is
// looked up on the first read and kept for every later one. Without one the
// guid reads empty and the first such read logs the object's name.

#include "game/battle/MapGuid.h"

#include "engine/scene/ObjectRef.h"

#include <optional>
#include <string>

namespace engine {
class SceneObject;
}

namespace game {

class IViewObject;

class MapGuidLookup {
public:
    // The guid of the MapGuid on `object`. While there is none, each read
    // looks again, so a MapGuid added later is still found.
    const std::string &Guid(const engine::SceneObject &object) const;
    // The same for an entity view, whose scene object answers for its MapGuid.
    const std::string &Guid(const IViewObject &object) const;

private:
    const std::string &Missing(const std::string &objectName) const;

    mutable engine::ObjectRef<MapGuid> _mapGuid;  // kept once found on a scene object
    mutable std::optional<std::string> _viewGuid; // kept once a view's object answered
    mutable bool _hasReportedMissing = false;     // the missing guid is logged once per reader
};

} // namespace game
