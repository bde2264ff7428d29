#pragma once
// The leaf tasks of the harvester's graph: choosing a collectable of its
// building, the nothing-to-harvest marker, the walk to its stock pile, the
// unloading, and turning towards its target. Transporters turn with the
// variable-target rotation too.

#include "game/characters/CharacterView.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/economy/bots/CcResourceHarvest.h"

#include "engine/behaviour/Param.h"
#include "engine/behaviour/Task.h"
#include "engine/scene/ObjectRef.h"

namespace engine {
class SceneObject;
class TaskRegistry;
} // namespace engine

namespace game {

// Every 30 frames: the nearest collectable of the building that can be
// collected, shows no variant and yields an allowed currency.
class BotSetMiningTarget final : public engine::ActionTaskOf<CcResourceHarvest> {
public:
    static constexpr int FrameCountUpdateInterval = 30;

    engine::Param<CollectedResource *> ResourceObject;

protected:
    void OnUpdate(float dt) override;

private:
    int _lastFrame = 0;
};

// Shows the stock marker without a target (with the icon of the first
// collectable's currency), hides it with one; succeeds.
class BotHarvestCheckShowUiStockErrorView final : public engine::ActionTaskOf<CcResourceHarvest> {
public:
    engine::Param<CollectedResource *> ResourceObject;

protected:
    void OnUpdate(float dt) override;
};

// Walks to the collection zone's pile; succeeds within Distance + 0.1 in the ground plane.
class BotHarvestMoveToStockZone final : public engine::ActionTaskOf<CcResourceHarvest> {
public:
    static constexpr float DistanceLimit = 0.1f;

    engine::Param<float> Distance;

protected:
    void OnStart() override;
    void OnUpdate(float dt) override;

private:
    // The agent's view, looked up again only once it is gone or belongs elsewhere.
    CharacterView *View(CcResourceHarvest &harvest);

    engine::ObjectRef<CharacterView> _view;
};

// Unloads into the converter, or into the pile as far as it has room; a
// full pile shows the storage marker. Never ends.
class BotDropLootInStockZone final : public engine::ActionTaskOf<CharacterView> {
protected:
    void OnUpdate(float dt) override;
};

// Faces the resource while it is within CollectDistance.
class BotRotationToTarget final : public engine::ActionTaskOf<CharacterView> {
public:
    engine::Param<float> SpeedRotate;
    engine::Param<CollectedResource *> ResourceObject;
    engine::Param<float> CollectDistance;

protected:
    void OnUpdate(float dt) override;
};

// Faces a scene object; differences of 0.1 degree or less are left.
class BotRotationToVariableTarget final : public engine::ActionTaskOf<CharacterView> {
public:
    engine::Param<float> SpeedRotate;
    engine::Param<engine::SceneObject *> BotVariableTarget;

protected:
    void OnUpdate(float dt) override;

private:
    static constexpr float _angleDifference = 0.1f;
};

// Walks towards the resource; never ends, the graph stops it once in reach.
class BotMoveToResource final : public engine::ActionTaskOf<CharacterView> {
public:
    engine::Param<CollectedResource *> ResourceObject;

protected:
    void OnUpdate(float dt) override;
};

// The worker bots' tasks and the stack operations their graphs call.
void RegisterBotTasks(engine::TaskRegistry &tasks);

} // namespace game
