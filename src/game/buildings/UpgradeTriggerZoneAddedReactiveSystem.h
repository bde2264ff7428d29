/*
 * Fills the upgrade-zone interfaces with inert answers: no entity can upgrade, restored payments
 * are dropped, and the reactive hooks do nothing. It holds no state, so activation, execution and
 * loading may come in any order.
 */
#pragma once
// Placeholder: the reactive system of upgrade zones. Its owner replaces it.

#include "game/buildings/IUpgradeTriggerZoneAddedReactiveSystem.h"
#include "game/core/scenes/ISetLoadedData.h"

#include "engine/ecs/Systems.h"

#include <memory>

namespace game {

struct GameDataVo;

class UpgradeTriggerZoneAddedReactiveSystem final : public engine::IReactiveSystem,
                                                    public IUpgradeTriggerZoneAddedReactiveSystem,
                                                    public ISetLoadedData {
public:
    bool CanUpgrade(GameEntity &) override { return false; }
    // The amount is not kept, so a partial payment passed in here cannot be read back from this
    // class.
    void SetAccumulatedProgressAmount(GameEntity &, int32_t, const std::string &) override {}
    void Activate() override {}
    void Deactivate() override {}
    void Clear() override {}
    void Execute() override {}
    void SetLoadedData(const std::shared_ptr<GameDataVo> &, bool) override {}
};

} // namespace game
