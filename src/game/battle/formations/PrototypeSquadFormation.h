#pragma once
// A still copy of a barracks layout, made on request for the barracks panel
// to show the squad.

#include "game/battle/formations/SquadFormationBase.h"

#include "engine/di/TemplateFactory.h"

#include <optional>

namespace engine {
class Template;
class TypeRegistry;
} // namespace engine

namespace game {

class SquadFormation;

class PrototypeSquadFormation : public SquadFormationBase {
public:
    // A new copy of the configured template on every Create, injected.
    using Factory = engine::TemplateFactory<PrototypeSquadFormation>;

    static void RegisterType(engine::TypeRegistry &registry);

    // Placed exactly on the layout, one marker per active layout slot.
    void Init(SquadFormation &squadFormation);

    const engine::Template *formationIndicator = nullptr; // the slot marker

private:
    // Kept like the attack formation's; a still copy never walks.
    std::optional<glm::vec3> _lastPosition;
    glm::vec3 _startPosition{0.0f};
};

} // namespace game
