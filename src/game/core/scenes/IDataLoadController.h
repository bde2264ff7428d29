#pragma once
// The level's data-load service as its users see it: the level's scene
// inventory and the level start. Slots in their fixed order.

#include "engine/reactive/Observable.h"

#include <functional>

namespace game {

struct SceneLoadedDto;

class IDataLoadController {
public:
    virtual ~IDataLoadController() = default;

    // Publishes the inventory once per level start.
    virtual engine::Observable<SceneLoadedDto *> OnSceneLoad() const = 0;
    // The level's scene inventory.
    virtual SceneLoadedDto &SceneLoadedData() = 0;
    // The level start, followed by `complete`.
    virtual void CompleteSceneLoad(std::function<void()> complete) = 0;
};

} // namespace game
