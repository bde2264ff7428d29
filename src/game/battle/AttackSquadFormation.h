#pragma once
// Placeholder: an attacking squad formation, made from its template. Its owner replaces it.

#include "engine/di/TemplateFactory.h"
#include "engine/scene/Component.h"

namespace game {

class AttackSquadFormation : public engine::Component {
public:
    // A new copy of the configured template on every Create.
    using Factory = engine::TemplateFactory<AttackSquadFormation>;
};

} // namespace game
