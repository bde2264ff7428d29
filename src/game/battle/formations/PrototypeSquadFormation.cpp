/*
 * Turns an empty formation into a copy of a squad's layout by taking its position, cloning its
 * slots as markers and rebuilding the slot list from them.
 */
#include "game/battle/formations/PrototypeSquadFormation.h"

#include "game/battle/formations/SquadFormation.h"

#include "engine/nav/NavAgent.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void PrototypeSquadFormation::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<PrototypeSquadFormation>("PrototypeSquadFormation")
        .Base<SquadFormationBase>()
        .Field("formationIndicator", &PrototypeSquadFormation::formationIndicator);
}

void PrototypeSquadFormation::Init(SquadFormation &squadFormation) {
    // The move comes before the copying because the markers are children: moving the anchor later
    // would carry them off the layout's slots.
    if (agent)
        agent->SetEnabled(false);
    GetTransform().SetPosition(squadFormation.GetTransform().Position());
    if (agent)
        agent->SetEnabled(true);
    SetMaxCountIndicators(CopyIndicators(squadFormation, formationIndicator, "PrototypeSquadFormation"));
}

} // namespace game
