#pragma once
// The weapon models of a building (the ballista): swapped at once, with no
// show or hide animation.

#include "game/characters/attack/WeaponSelectorBase.h"

#include <string>

namespace game {

class OcWeaponSelector : public WeaponSelectorBase {
public:
    // Hides the model in hand and shows the one for the id, made when needed.
    WeaponView *SetWeapon(const std::string &id);

protected:
    void Init() override;
};

} // namespace game
