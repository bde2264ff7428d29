#pragma once
// The leaf tasks of a transporter's graph: the walk to a collection zone,
// the pickup from its pile, the walk to a tent or converter, the delivery.

#include "game/core/ecs/ObjectComponents.h"

#include "engine/behaviour/Param.h"
#include "engine/behaviour/Task.h"

#include <memory>
#include <optional>

namespace engine {
class TaskRegistry;
}

namespace game {

class BotTransporterMoveToCollectZone final : public engine::ActionTaskOf<CcResourceTransporter> {
public:
    engine::Param<float> DistanceLimit;

protected:
    void OnStart() override;
    void OnUpdate(float dt) override;
};

// Takes the newest wanted items of the pile; succeeds when they have landed.
class BotTransporterCollect final : public engine::ActionTaskOf<CcResourceTransporter> {
protected:
    void OnUpdate(float dt) override;

private:
    // Expires with the task, so a late landing ends nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class BotTransporterMoveToDropZone final : public engine::ActionTaskOf<CcResourceTransporter> {
public:
    engine::Param<float> DistanceLimit;

protected:
    void OnStart() override;
    void OnUpdate(float dt) override;

private:
    std::optional<glm::vec3> _targetPosition; // read once per walk
};

// Unloads into the tent or converter; succeeds with an empty stack.
class BotTransporterDrop final : public engine::ActionTaskOf<CcResourceTransporter> {
protected:
    void OnUpdate(float dt) override;
};

void RegisterTransporterTasks(engine::TaskRegistry &tasks);

} // namespace game
