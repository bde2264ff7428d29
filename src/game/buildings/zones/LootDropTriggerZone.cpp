/*
 * Tracks the colliders inside a group of trigger zones and lays the leader's stack down at the
 * nearest drop point once the last of them has left. Activation adds a collider and raises the
 * leader's drop-zone flag; deactivation removes one and, when none remain, calls DropStack. The
 * zones share one list, so they act as a single area.
 */
#include "game/buildings/zones/LootDropTriggerZone.h"

#include "game/buildings/zones/TriggerZone.h"
#include "game/buildings/zones/ZoneSubscription.h"
#include "game/characters/CharacterView.h"
#include "game/characters/ICharactersController.h"

#include "engine/di/Injectors.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace game {

void LootDropTriggerZone::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<LootDropTriggerZone>("LootDropTriggerZone")
        .Field("triggerZones", &LootDropTriggerZone::triggerZones)
        .Field("lootDropPoints", &LootDropTriggerZone::lootDropPoints);
    engine::Injectors::Shared().Register<LootDropTriggerZone>();
}

void LootDropTriggerZone::Construct(ICharactersController &charactersController) {
    _charactersController = &charactersController;
    // Empty references are skipped. Both events are needed from each zone, since entries added by
    // one are removed by the other.
    for (const engine::ObjectRef<TriggerZone> &ref : triggerZones) {
        TriggerZone *zone = ref.Get();
        if (zone == nullptr)
            continue;
        SubscribeZone(zone->OnActivate(), *zone, *this, [](LootDropTriggerZone &self, engine::Collider *collider) {
            self.ActivateTriggerZone(collider);
        });
        SubscribeZone(zone->OnDeactivate(), *zone, *this, [](LootDropTriggerZone &self, engine::Collider *collider) {
            self.DeactivateTriggerZone(collider);
        });
    }
}

void LootDropTriggerZone::ActivateTriggerZone(engine::Collider *collider) {
    // Duplicates are kept on purpose of the count: a collider that enters two overlapping zones is
    // listed twice, and leaving one of them still leaves an entry, so no drop happens yet.
    _activeTriggerZoneColliders.push_back(collider);
    if (CharacterView *leader = _charactersController != nullptr ? _charactersController->PlayerMain() : nullptr)
        leader->SetHasDropTriggerZoneActive(true);
}

void LootDropTriggerZone::DeactivateTriggerZone(engine::Collider *collider) {
    // Removes one entry at most, matching one activation. An unknown collider removes nothing, but
    // the check for an empty list still follows.
    auto found = std::find(_activeTriggerZoneColliders.begin(), _activeTriggerZoneColliders.end(), collider);
    if (found != _activeTriggerZoneColliders.end())
        _activeTriggerZoneColliders.erase(found);
    if (_activeTriggerZoneColliders.empty())
        DropStack();
}

void LootDropTriggerZone::DropStack() {
    CharacterView *leader = _charactersController != nullptr ? _charactersController->PlayerMain() : nullptr;
    engine::Transform *leaderTransform =
        _charactersController != nullptr ? _charactersController->PlayerMainTransform() : nullptr;
    // An empty stack keeps the flag: nothing was laid down to guard.
    if (leader == nullptr || leaderTransform == nullptr || leader->IsEmptyStack())
        return;
    // Without a usable point the leader keeps both his stack and the flag.
    engine::Transform *point = GetNearestLootDropPoint(leaderTransform->Position());
    if (point == nullptr)
        return;
    leader->DropLoot(point->Position());
    // Lowered only after a stack has been laid down; the early returns above leave it raised.
    leader->SetHasDropTriggerZoneActive(false);
}

engine::Transform *LootDropTriggerZone::GetNearestLootDropPoint(glm::vec3 position) const {
    engine::Transform *best = nullptr;
    float bestDistance = 0.0f;
    for (const engine::ObjectRef<engine::Transform> &ref : lootDropPoints) {
        engine::Transform *point = ref.Get();
        if (point == nullptr)
            continue;
        const glm::vec3 offset = point->Position() - position;
        // Squared distance gives the same order without a root: an offset of (3, 0, 4) gives 25
        // and beats (0, 0, 6) with 36. Height counts too.
        const float distance = glm::dot(offset, offset);
        // The null check accepts the first usable point, since bestDistance starts at 0. On a tie
        // the earlier point in the list stays.
        if (best == nullptr || distance < bestDistance) {
            best = point;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace game
