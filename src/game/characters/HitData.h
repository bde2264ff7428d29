#pragma once
// The records of one hit: the damage dealt with its attacker, and the damage
// with every target the attack reached.

#include <vector>

namespace game {

class IAttacking;
class ITargetDamage;

struct DamageData {
    float Damage = 0.0f;
    IAttacking *Damaging = nullptr; // may be empty: damage with no attacker
};

struct HitData {
    ::game::DamageData DamageData;
    std::vector<ITargetDamage *> TargetDamages;
};

} // namespace game
