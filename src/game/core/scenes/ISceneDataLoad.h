#pragma once
// A receiver of the level's scene inventory: called by the data-load service
// when a level starts, before the save is applied.

namespace game {

struct SceneLoadedDto;

class ISceneDataLoad {
public:
    virtual ~ISceneDataLoad() = default;
    virtual void SetSceneData(SceneLoadedDto &sceneData) = 0;
};

} // namespace game
