/*
 * Registers a building's weapon selector with its entity and swaps the model in hand.
 */
#include "game/characters/attack/OcWeaponSelector.h"

#include "game/characters/attack/WeaponView.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/scene/SceneObject.h"

namespace game {

void OcWeaponSelector::Init() {
    Entity()->AddBuildingWeaponSelector(this);
}

WeaponView *OcWeaponSelector::SetWeapon(const std::string &id) {
    // Hiding comes first: the same id returns the same model, which must end up active.
    if (WeaponView *current = CurrentWeapon())
        current->GameObject().SetActive(false);
    _currentWeapon = GetOrCreateWeaponViewById(id);
    return CurrentWeapon();
}

} // namespace game
