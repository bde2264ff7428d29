#pragma once
// The level authoring step that gives every saved object of a scene its own
// guid, and its undo. The level's scene configuration and the prepare-guids
// tool share it, so the two never disagree on which objects are visited.

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class MapGuidAuthoring {
public:
    // Every building view, character view, collectable and reward-chest spot
    // below the roots, inactive ones included, each object once.
    static std::vector<engine::SceneObject *> Owners(const std::vector<engine::SceneObject *> &roots);

    // Gives each owner without a MapGuid one with a new guid, and a new guid
    // to each owner whose guid another MapGuid of the scene keeps. Of several
    // owners holding one guid the first active one keeps it (its saved
    // records stay with it), else the first one; a MapGuid on an object that
    // is not an owner always keeps its guid. Returns how many guids were set.
    static int Prepare(const std::vector<engine::SceneObject *> &roots);
    // Takes the owners' MapGuid components away; returns how many.
    static int Remove(const std::vector<engine::SceneObject *> &roots);
};

} // namespace game
