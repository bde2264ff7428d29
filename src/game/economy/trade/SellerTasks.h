#pragma once
// The leaf tasks of a seller's graph: claiming a queue, walking to its
// counter and serving there.

#include "game/core/ecs/ObjectComponents.h"

#include "engine/behaviour/Param.h"
#include "engine/behaviour/Task.h"

namespace engine {
class SceneObject;
}

namespace game {

// Claims a queue without a seller; retries every frame until one is free.
class BotSellerSetTradeTent final : public engine::ActionTaskOf<CcSeller> {
protected:
    void OnUpdate(float dt) override;
};

// Walks to the seller zone of its queue's level, then faces the tent.
class BotSellerMoveToSellPoint final : public engine::ActionTaskOf<CcSeller> {
public:
    static constexpr float DistanceLimit = 0.1f;

    engine::Param<engine::SceneObject *> BotVariableTarget;

protected:
    void OnStart() override;
    void OnUpdate(float dt) override;

private:
    engine::ObjectRef<engine::Transform> _target;
};

// Plays "sell" on every payment at the tent; runs until the graph ends it.
class BotSellerPurchaseProcess final : public engine::ActionTaskOf<CcSeller> {
protected:
    void OnStart() override;
};

} // namespace game
