#pragma once
// The records of one hit: the damage dealt with its attacker, and the damage
// with every target the attack reached.

#include <string>
#include <vector>

namespace game {

class IAttacking;
class ITargetDamage;

struct DamageData {
    float Damage = 0.0f;
    IAttacking *Damaging = nullptr; // may be empty: damage with no attacker

    // "Damage: <damage>, Damaging: <name of the attacker's object>".
    std::string ToString() const;
};

struct HitData {
    ::game::DamageData DamageData;
    // Every target the attack hit: the attack settings' own list, refilled by
    // their next attack, so a receiver that keeps it copies it. Null: none.
    const std::vector<ITargetDamage *> *TargetDamages = nullptr;

    const std::vector<ITargetDamage *> &Targets() const {
        static const std::vector<ITargetDamage *> kNone;
        return TargetDamages != nullptr ? *TargetDamages : kNone;
    }
};

} // namespace game
