/*
 * Implements the ballista interfaces with inert bodies, so code that depends on them can be built
 * and run. Commands and lifecycle calls do nothing, and the queries give fixed answers.
 */
#pragma once
// Placeholder: the reactive system of ballista zones. Its owner replaces it.

#include "game/battle/ballista/IBallistaAddedReactiveSystem.h"
#include "game/core/scenes/ISetLoadedData.h"

#include "engine/ecs/Systems.h"

#include <memory>

namespace game {

struct GameDataVo;

class BallistaAddedReactiveSystem final : public engine::IReactiveSystem,
                                          public IBallistaAddedReactiveSystem,
                                          public ISetLoadedData {
public:
    void Activate() override {}
    void Deactivate() override {}
    void Clear() override {}
    void Execute() override {}
    void SetLoadedData(const std::shared_ptr<GameDataVo> &, bool) override {}

    // With this answer BattleController starts its defeat countdown at once instead of waiting for
    // OnAttackComplete.
    bool IsInAttackProcess() const override { return false; }
    engine::Observable<engine::Unit> OnAttackStart() const override { return {}; }
    engine::Observable<GameEntity *> OnBallistaActivateOnMap() const override { return {}; }
    engine::Observable<engine::Unit> OnAttackComplete() const override { return {}; }
    // Writes leftTicks as well as returning true, so the caller's variable is set after the call.
    bool CheckCooldown(GameEntity &, int64_t &leftTicks) const override {
        leftTicks = 0;
        return true;
    }
    void ActivateAnyBallista() override {}
    void CheckShowSendCustomCtr(GameEntity &) override {}
};

} // namespace game
