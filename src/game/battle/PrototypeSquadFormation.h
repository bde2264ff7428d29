#pragma once
// Placeholder: a prototype squad formation, made from its template. Its owner replaces it.

#include "engine/di/TemplateFactory.h"
#include "engine/scene/Component.h"

namespace game {

class PrototypeSquadFormation : public engine::Component {
public:
    // A new copy of the configured template on every Create.
    using Factory = engine::TemplateFactory<PrototypeSquadFormation>;
};

} // namespace game
