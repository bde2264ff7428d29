#pragma once
// A storage area of one or more overlapping zones: the leader may carry loot
// around inside it, and walking out of its last part lays his stack down at
// the nearest drop point, to be taken back only from inside the area.

#include "game/buildings/zones/TriggerZone.h"
#include "game/core/scenes/SceneObjectInjected.h"

#include "engine/scene/ObjectRef.h"
#include "engine/scene/Transform.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class Collider;
class TypeRegistry;
} // namespace engine

namespace game {

class ICharactersController;

class LootDropTriggerZone : public SceneObjectInjected {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    void Construct(ICharactersController &charactersController);

    // One entry per active part; the leader's flag while any is active.
    void ActivateTriggerZone(engine::Collider *collider);
    void DeactivateTriggerZone(engine::Collider *collider);
    // The nearest point; the first of equally near ones; null without points.
    engine::Transform *GetNearestLootDropPoint(glm::vec3 position) const;

    size_t ActivePartCount() const { return _activeTriggerZoneColliders.size(); }

    std::vector<engine::ObjectRef<TriggerZone>> triggerZones;
    std::vector<engine::ObjectRef<engine::Transform>> lootDropPoints;

private:
    void DropStack();

    std::vector<engine::Collider *> _activeTriggerZoneColliders; // compared, never read through
    ICharactersController *_charactersController = nullptr;
};

} // namespace game
