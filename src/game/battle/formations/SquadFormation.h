#pragma once
// The still slot layout of a barracks, where new soldiers wait. At a battle
// start its squad becomes an attack formation, made on the first request and
// again after the last one destroyed itself.

#include "game/battle/formations/SquadFormationBase.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class SquadFormation : public SquadFormationBase {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // The current attack formation, made and initialised from this layout when there is none.
    AttackSquadFormation *GetAttackSquadFormation();
    // A new still copy of this layout on every call; the caller owns it.
    PrototypeSquadFormation *GetPrototypeSquadFormation();

private:
    engine::ObjectRef<AttackSquadFormation> _attackSquadFormation;
};

} // namespace game
