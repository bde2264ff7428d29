/*
 * Accepts every call of its three interfaces and does nothing, so a build asked of it never
 * happens and progress handed to it is dropped.
 */
#pragma once
// Placeholder: the reactive system of build zones. Its owner replaces it.

#include "game/buildings/IBuildTriggerZoneAddedReactiveSystem.h"
#include "game/core/scenes/ISetLoadedData.h"

#include "engine/ecs/Systems.h"

#include <memory>

namespace game {

// Declaring the type is enough, because SetLoadedData takes a shared_ptr by reference and never
// looks inside it.
struct GameDataVo;

class BuildTriggerZoneAddedReactiveSystem final : public engine::IReactiveSystem,
                                                  public IBuildTriggerZoneAddedReactiveSystem,
                                                  public ISetLoadedData {
public:
    void Build(GameEntity &, bool) override {}
    void HideTriggerZone(GameEntity &) override {}
    void SetAccumulatedProgressAmount(GameEntity &, int32_t, const std::string &) override {}
    void Activate() override {}
    void Deactivate() override {}
    void Clear() override {}
    void Execute() override {}
    void SetLoadedData(const std::shared_ptr<GameDataVo> &, bool) override {}
};

} // namespace game
