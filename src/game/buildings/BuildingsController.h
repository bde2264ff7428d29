#pragma once
// Placeholder: the buildings service of a level. Its owner replaces it.

#include "engine/di/Hooks.h"
#include "game/buildings/IBuildingsController.h"
#include "game/core/scenes/ISceneDataLoad.h"
#include "game/core/scenes/ISetLoadedData.h"

#include <memory>

namespace game {

struct SceneLoadedDto;
struct GameDataVo;

class BuildingsController final : public IBuildingsController,
                                  public ISceneDataLoad,
                                  public ISetLoadedData,
                                  public engine::IInitializable,
                                  public engine::IDisposable {
public:
    void PrepareBuildings(const std::vector<BuildingView *> &) override {}
    void RestoreState(GameEntity &, const BuildingVo &) override {}
    void RestoreBuildingProgressData(GameEntity &) override {}
    void SetSceneData(SceneLoadedDto &) override {}
    void SetLoadedData(const std::shared_ptr<GameDataVo> &, bool) override {}
    void Initialize() override {}
    void Dispose() override {}
};

} // namespace game
