#pragma once
// Helpers shared by the late registrations of the scene inventory: which
// active objects it lacks, and how a late building is injected and looked up
// in the level's saved record.

#include "game/core/scenes/ISceneSide.h"

#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {
class Scope;
}

namespace game {

class BuildingView;
class IGameDataController;
struct BuildingVo;

namespace SceneInventory {

template <class T> bool IsListed(const std::vector<engine::ObjectRef<T>> &list, const T *item) {
    return std::any_of(list.begin(), list.end(), [item](const engine::ObjectRef<T> &entry) { return entry == item; });
}

// Views are not scene components; their carriers answer for them.
template <class T> std::vector<T *> ActiveSideObjects(const engine::SceneManager &scenes) {
    std::vector<T *> found;
    for (ISceneSide<T> *side : scenes.FindObjectsOfType<ISceneSide<T>>()) {
        if (T *object = side->SceneSideOf())
            found.push_back(object);
    }
    return found;
}

// The active objects the list does not hold yet, in scene order.
template <class T>
std::vector<T *> Unlisted(const std::vector<engine::ObjectRef<T>> &listed, const std::vector<T *> &active) {
    std::vector<T *> found;
    for (T *item : active) {
        if (item != nullptr && !IsListed(listed, item))
            found.push_back(item);
    }
    return found;
}

// A building's saved-record key; before injection the view has not read it yet.
std::string GuidOf(const BuildingView &building);

// The level record's entry for the building, or none.
const BuildingVo *SavedBuilding(const IGameDataController &gameDataController, const BuildingView &building);

// Through the building's registered class (Construct, then InitAfterInject):
// the view's own code lives in the buildings module. Logs for `owner` when
// the class has no injector.
void InjectBuilding(engine::Scope &diContainer, BuildingView &building, const char *owner);

} // namespace SceneInventory
} // namespace game
