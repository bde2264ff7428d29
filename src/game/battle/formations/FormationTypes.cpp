/*
 * Makes the formation types known to the type registry and then enters the four squad formations
 * in the shared injectors. The registry is the caller's, while the injectors are one shared
 * object.
 */
#include "game/battle/formations/FormationTypes.h"

#include "game/battle/formations/AttackSquadFormation.h"
#include "game/battle/formations/CharacterFormation.h"
#include "game/battle/formations/LeaderSquadFormation.h"
#include "game/battle/formations/PrototypeSquadFormation.h"
#include "game/battle/formations/Squad.h"
#include "game/battle/formations/SquadFormation.h"
#include "game/battle/formations/StockFormation.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/providers/ITargetBuildingProvider.h"

#include "engine/di/Injectors.h"
#include "engine/nav/NavAgent.h"

namespace game {

void RegisterFormationTypes(engine::TypeRegistry &registry) {
    StockFormationBase::RegisterFields(registry);
    StockFormation::RegisterType(registry);
    CharacterFormation::RegisterType(registry);
    // The base goes in ahead of the types that name it through Base<SquadFormationBase>(), such as
    // SquadFormation.
    SquadFormationBase::RegisterFields(registry);
    SquadFormation::RegisterType(registry);
    AttackSquadFormation::RegisterType(registry);
    LeaderSquadFormation::RegisterType(registry);
    PrototypeSquadFormation::RegisterType(registry);
    Squad::RegisterType(registry);
    engine::Injectors &injectors = engine::Injectors::Shared();
    // Squad is not in this list: it declares nothing to be injected and finds its members itself
    // when its object is created.
    injectors.Register<SquadFormation>();
    injectors.Register<AttackSquadFormation>();
    injectors.Register<LeaderSquadFormation>();
    injectors.Register<PrototypeSquadFormation>();
}

} // namespace game
