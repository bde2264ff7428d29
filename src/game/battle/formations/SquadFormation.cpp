/*
 * Makes other formations out of this layout through the injected factories. The attack formation
 * is remembered and shared between requests, the still copy is not; both are initialised from this
 * layout before they are handed out.
 */
#include "game/battle/formations/SquadFormation.h"

#include "game/battle/formations/AttackSquadFormation.h"
#include "game/battle/formations/PrototypeSquadFormation.h"

#include "engine/nav/NavAgent.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void SquadFormation::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<SquadFormation>("SquadFormation").Base<SquadFormationBase>();
}

AttackSquadFormation *SquadFormation::GetAttackSquadFormation() {
    if (_attackSquadFormation.IsNone() && _attackSquadFormationFactory != nullptr) {
        if (AttackSquadFormation *made = _attackSquadFormationFactory->Create()) {
            made->Init(*this);
            // Stored only after Init; if the factory yields nothing the reference stays none and
            // the next request tries again.
            _attackSquadFormation = made;
        }
    }
    return _attackSquadFormation.Get();
}

PrototypeSquadFormation *SquadFormation::GetPrototypeSquadFormation() {
    PrototypeSquadFormation *made =
        _prototypeSquadFormationFactory != nullptr ? _prototypeSquadFormationFactory->Create() : nullptr;
    if (made != nullptr)
        made->Init(*this);
    return made;
}

} // namespace game
