#pragma once
// The scene object of one unit, as the entity world sees it. It creates its
// entity once, when the character is constructed.

#include "game/battle/MapGuidLookup.h"
#include "game/core/ecs/EntityView.h"

#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/Transform.h"

#include <glm/vec3.hpp>

#include "game/core/save/SavedCollections.h"
#include "game/core/save/SavedRecords.h"

#include <cstdint>
#include <memory>

namespace engine {
class Blackboard;
class NavAgent;
} // namespace engine

namespace game {

class LootAnimation;
class OcBuildingTarget;

class CharacterView : public engine::Object, public EntityView {
public:
    using EntityView::EntityView;

    // A new entity with CharacterView, Link, then each object component.
    void CreateEntity(GameContext &gameContext, engine::Scope &container);

    // The persistent guid of the unit's object, looked up on the first read.
    const std::string &Guid() const;

    bool IsEnemy = false;
    bool IsMainPlayer = false; // the leader

    // Placeholders of the carried stack and behaviour state that loot items
    // use; the characters subsystem fills them in.
    engine::Blackboard *Blackboard = nullptr; // the behaviour graph's; "CurrentNormalizedSpeed"
    bool HasDropTriggerZoneActive = false;    // stands in an active loot drop zone
    engine::ObjectRef<engine::Transform> stackRoot;
    virtual bool CanStack() const { return false; }
    virtual glm::vec3 GetStackPosition(float nextElementHeight) const {
        (void)nextElementHeight;
        return glm::vec3(0.0f);
    }
    virtual void ReserveStackPlace(LootAnimation &item) { (void)item; }
    virtual void StackLootAnimation(LootAnimation &item) { (void)item; }
    virtual glm::vec3 GetIndicatorSpawnPoint() const { return glm::vec3(0.0f); }
    // Placeholders of health and of the unit's own object for the indicators.
    engine::ReactiveProperty<float> Health{0.0f}; // current health
    float MaxHealth = 0.0f;
    engine::ObjectRef<engine::Transform> transform; // the unit's own object
    virtual int32_t StackCount() const { return 0; }
    // The whole stack to the resources panel, or onto the ground at a point.
    virtual void DropLoot() {}
    virtual void DropLoot(glm::vec3 position) { (void)position; }
    void SetHasDropTriggerZoneActive(bool value) { HasDropTriggerZoneActive = value; }
    virtual engine::NavAgent *Agent() const { return nullptr; }
    // The unit's own stat upgrade entries.
    const SavedList<std::shared_ptr<UpgradeSequenceDto>> &UpgradeSequenceDtoList() const {
        return upgradeSequenceDtoList;
    }
    SavedList<std::shared_ptr<UpgradeSequenceDto>> upgradeSequenceDtoList;
    // The tower building a guard stands on; the characters subsystem fills
    // in what it changes.
    engine::ObjectRef<OcBuildingTarget> ocBuildingTarget;
    virtual void SetOcBuildingTarget(OcBuildingTarget *target);

private:
    MapGuidLookup _mapGuid;
};

} // namespace game
