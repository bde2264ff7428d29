/*
 * Picks the unit template and the squad size of a barracks from two lists with separate indexes:
 * templates follow upgradeUnitsLevel, sizes follow the building level. Indexes are clamped into
 * their list, and an empty list gives null or 0. Init looks for a produce zone when none was set,
 * then adds the component to the entity.
 */
#include "game/buildings/components/OcProductionCharacter.h"

#include "game/buildings/components/BarracksLookups.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/kernel/Log.h"

#include <algorithm>
#include <string>

namespace game {
namespace {

constexpr const char *kOwner = "OcProductionCharacter";

// The flag belongs to the caller, one for each kind of fault, so logging one does not silence the
// other.
void LogOnce(bool &hasLogged, const std::string &message) {
    if (!hasLogged)
        engine::Log::Error(kOwner, message);
    hasLogged = true;
}

} // namespace

const engine::Template *OcProductionCharacter::Character() const {
    if (characters.empty()) {
        LogOnce(_hasLoggedNoCharacters, "error not set characters for " + ObjectName());
        return nullptr;
    }
    if (BuildingLevelOf(Entity()) == 0)
        return characters.front();
    const int32_t last = static_cast<int32_t>(characters.size()) - 1;
    return characters[std::clamp(upgradeUnitsLevel, 0, last)];
}

int32_t OcProductionCharacter::GetMaxUnits() const {
    const int32_t level = BuildingLevelOf(Entity());
    return level == 0 ? 0 : MaxUnitsAt(level - 1);
}

int32_t OcProductionCharacter::GetMaxUnitsNext() const {
    const int32_t level = BuildingLevelOf(Entity());
    // MaxUnitsAt takes a zero-based index, so the current level reads level - 1 and the next one
    // reads level. With sizes 3, 5, 8, level 2 has 5 now and 8 next, while level 3 gives 8 for
    // both.
    return level == 0 ? 0 : MaxUnitsAt(level);
}

game::CanvasProgressBar *OcProductionCharacter::CanvasProgressBar() {
    return FindProgressBar(*this, canvasProgressBar);
}

void OcProductionCharacter::Init() {
    if (produceZone.Get() == nullptr && HasGameObject()) {
        engine::Transform *parent = GetTransform().Parent();
        // Starting at the parent also finds a zone that sits beside the barracks, not just one
        // below it. When the search fails the component is still added, so ProduceZone can return
        // null.
        engine::SceneObject &searched = parent != nullptr ? parent->GameObject() : GameObject();
        produceZone = searched.GetComponentInChildren<OcProduce>(true);
        if (produceZone.Get() == nullptr)
            engine::Log::Error(kOwner, "produceZone not set and not find in scene, gameObject = " + ObjectName());
    }
    Entity()->AddProductionCharacter(this, 0, false, false, productionInterval);
}

int32_t OcProductionCharacter::MaxUnitsAt(int32_t index) const {
    if (maxUnits.empty()) {
        LogOnce(_hasLoggedNoMaxUnits, "error not set maxUnits for " + ObjectName());
        return 0;
    }
    const int32_t last = static_cast<int32_t>(maxUnits.size()) - 1;
    return maxUnits[std::clamp(index, 0, last)];
}

} // namespace game
