#pragma once
// Placeholder: an attacking squad formation, made from its template. Its owner replaces it.

#include "game/battle/SquadFormationBase.h"

#include "engine/di/TemplateFactory.h"

namespace game {

class AttackSquadFormation : public SquadFormationBase {
public:
    // A new copy of the configured template on every Create.
    using Factory = engine::TemplateFactory<AttackSquadFormation>;
};

} // namespace game
