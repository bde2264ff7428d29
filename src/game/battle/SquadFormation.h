#pragma once
// Placeholder: a squad's formation, which sends its units into battle
// through its attack squad. The battle subsystem replaces it.

#include "game/battle/SquadFormationBase.h"

namespace game {

class AttackSquadFormation;

class SquadFormation : public SquadFormationBase {
public:
    // The formation's attack squad, made on first use; none until then.
    virtual AttackSquadFormation *GetAttackSquadFormation() { return nullptr; }
};

} // namespace game
