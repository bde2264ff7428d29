#pragma once
// The moving group a barracks squad becomes when a battle starts: a copy of
// the barracks layout with its own agent. Every frame it looks after its
// members, walks towards the nearest enemy or enemy building, and it
// destroys itself once no member is left.

#include "game/battle/formations/SquadFormationBase.h"

#include "engine/di/TemplateFactory.h"

#include <optional>

namespace engine {
class Template;
class TypeRegistry;
} // namespace engine

namespace game {

class SquadFormation;

class AttackSquadFormation : public SquadFormationBase {
public:
    // A new copy of the configured template on every Create, injected.
    using Factory = engine::TemplateFactory<AttackSquadFormation>;
    // A repeated destination closer than this (squared) is not sent again.
    static constexpr float kSameDestinationSqr = 9.9999994e-11f;

    static void RegisterType(engine::TypeRegistry &registry);

    // Placed on the mesh by the layout, one marker per active layout slot.
    void Init(SquadFormation &squadFormation);
    void LinkCharacterComplete() override;
    void SetDestination(const glm::vec3 &position);
    // Walks to the leader's squad formation when there is one.
    void SetTargetToLeaderSquadFormation();

    const glm::vec3 &StartPosition() const { return _startPosition; }
    // The frame step: member care, the target search and the walk; the engine runs it every frame.
    void OnUpdate(float dt) override;

    const engine::Template *formationIndicator = nullptr; // the slot marker

private:
    // Every live member has a target.
    bool AreAllMembersBusy() const;

    std::optional<glm::vec3> _lastPosition; // the last destination sent
    glm::vec3 _startPosition{0.0f};         // where the formation was placed
};

} // namespace game
