/*
 * Works out which scene objects need a guid of their own, which of them may keep the one they
 * have, and hands new ones to the rest. Prepare and Remove both start from the list made by
 * Owners, so an undo visits the same kinds of object. Prepare settles the keeper of each text
 * before it changes anything, which lets its loop replace guids without affecting later decisions.
 * The roots are used without a null check.
 */
#include "game/battle/MapGuidAuthoring.h"

#include "game/battle/MapGuid.h"
#include "game/characters/CharacterView.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/core/scenes/ISceneSide.h"
#include "game/monetisation/RwChestPlacement.h"

#include "engine/kernel/Log.h"
#include "engine/scene/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <map>
#include <string>

namespace game {
// Building views sit above this library; their scene side is all the rule needs.
class BuildingView;
} // namespace game

namespace game {
namespace {

// T may be an interface that is not itself a component, hence the dynamic_cast to reach the scene
// object. The search in the list keeps an object carrying several of the wanted types from being
// added twice and leaves the order of discovery intact.
template <class T>
void AddOwners(const std::vector<engine::SceneObject *> &roots, std::vector<engine::SceneObject *> &owners) {
    for (engine::SceneObject *root : roots) {
        for (T *found : root->GetComponentsInChildren<T>(true)) {
            engine::SceneObject *object = &dynamic_cast<engine::Component *>(found)->GameObject();
            if (std::find(owners.begin(), owners.end(), object) == owners.end())
                owners.push_back(object);
        }
    }
}

bool IsOwner(const std::vector<engine::SceneObject *> &owners, const engine::SceneObject *object) {
    return std::find(owners.begin(), owners.end(), object) != owners.end();
}

// Walks the parents itself: trees read from a file but not yet placed in a
// scene have no activation state worked out below their roots.
bool IsActiveInTree(const engine::SceneObject &object) {
    for (const engine::Transform *at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        if (!at->GameObject().ActiveSelf())
            return false;
    }
    return true;
}

// The object that keeps each guid text of the scene.
std::map<std::string, const engine::SceneObject *> Keepers(const std::vector<engine::SceneObject *> &roots,
                                                           const std::vector<engine::SceneObject *> &owners) {
    // emplace leaves an existing key alone, so the first object entered for a text is its keeper.
    // The order of the passes is therefore the priority: objects that are not owners, then active
    // owners, then inactive ones. With inactive A and active B both holding "x", B is entered and
    // A is turned away, even if A comes first in the list.
    std::map<std::string, const engine::SceneObject *> keepers;
    for (engine::SceneObject *root : roots) {
        for (MapGuid *guid : root->GetComponentsInChildren<MapGuid>(true)) {
            if (!IsOwner(owners, &guid->GameObject()))
                keepers.emplace(guid->Guid(), &guid->GameObject());
        }
    }
    for (const bool active : {true, false}) {
        for (const engine::SceneObject *owner : owners) {
            const MapGuid *guid = owner->GetComponent<MapGuid>();
            if (guid != nullptr && IsActiveInTree(*owner) == active)
                keepers.emplace(guid->Guid(), owner);
        }
    }
    return keepers;
}

} // namespace

std::vector<engine::SceneObject *> MapGuidAuthoring::Owners(const std::vector<engine::SceneObject *> &roots) {
    std::vector<engine::SceneObject *> owners;
    AddOwners<ISceneSide<BuildingView>>(roots, owners);
    AddOwners<ISceneSide<CharacterView>>(roots, owners);
    AddOwners<CollectedResource>(roots, owners);
    AddOwners<RwChestPlacement>(roots, owners);
    return owners;
}

// An owner is left alone only if its text is not empty and it is the keeper of that text. Empty
// texts also get a keeper in the map, so they must be tested first. The at() lookup finds an entry
// because Keepers entered the text of each owner's MapGuid.
int MapGuidAuthoring::Prepare(const std::vector<engine::SceneObject *> &roots) {
    const std::vector<engine::SceneObject *> owners = Owners(roots);
    const std::map<std::string, const engine::SceneObject *> keepers = Keepers(roots, owners);
    int set = 0;
    for (engine::SceneObject *owner : owners) {
        MapGuid *guid = owner->GetComponent<MapGuid>();
        if (guid == nullptr)
            guid = &owner->AddComponent<MapGuid>();
        else if (!guid->Guid().empty() && keepers.at(guid->Guid()) == owner)
            continue;
        guid->SetGuid(engine::NewGuid());
        engine::Log::Info("", "set guid " + guid->Guid() + " for " + owner->Name());
        ++set;
    }
    return set;
}

int MapGuidAuthoring::Remove(const std::vector<engine::SceneObject *> &roots) {
    int removed = 0;
    for (engine::SceneObject *owner : Owners(roots)) {
        for (MapGuid *guid : owner->GetComponents<MapGuid>()) {
            owner->RemoveComponent(*guid);
            ++removed;
        }
    }
    return removed;
}

} // namespace game
