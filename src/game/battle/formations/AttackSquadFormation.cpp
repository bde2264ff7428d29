/*
 * Steers a battle group by moving one anchor with a navigation agent. Init places the anchor and
 * copies the layout's markers, LinkCharacterComplete sets the speed and turns avoidance on once
 * the members are linked, and OnUpdate then picks a destination each frame. All walking goes
 * through SetDestination, which drops repeats.
 */
#include "game/battle/formations/AttackSquadFormation.h"

#include "game/battle/formations/LeaderSquadFormation.h"
#include "game/battle/formations/SquadFormation.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/characters/tasks/CharactersHelper.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/nav/NavAgent.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

#include <glm/geometric.hpp>
#include <glm/gtx/norm.hpp>

namespace game {

void AttackSquadFormation::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<AttackSquadFormation>("AttackSquadFormation")
        .Base<SquadFormationBase>()
        .Field("formationIndicator", &AttackSquadFormation::formationIndicator);
}

void AttackSquadFormation::Init(SquadFormation &squadFormation) {
    // The agent is off while the transform is moved and comes back on last, so it starts from the
    // final position. If no mesh point is found, the layout's own position is used.
    if (agent)
        agent->SetEnabled(false);
    glm::vec3 position = squadFormation.GetTransform().Position();
    glm::vec3 onMesh = position;
    if (CharactersHelper::HasPositionOnNavMesh(GameObject().Manager(), position, onMesh))
        position = onMesh;
    GetTransform().SetPosition(position);
    _startPosition = position;
    SetMaxCountIndicators(CopyIndicators(squadFormation, formationIndicator, "AttackSquadFormation"));
    ActivateObstacleAvoidance(false);
    if (agent)
        agent->SetEnabled(true);
}

void AttackSquadFormation::LinkCharacterComplete() {
    SetSquadSpeed();
    ActivateObstacleAvoidance(true);
}

void AttackSquadFormation::SetDestination(const glm::vec3 &position) {
    // The limit is a squared distance of about 1e-10, or 0.00001 units, so only a practically
    // unchanged target is dropped; a shift of 0.001 gives 1e-6 and is sent.
    if (_lastPosition && glm::distance2(*_lastPosition, position) < kSameDestinationSqr)
        return;
    if (agent)
        agent->SetDestination(position);
    _lastPosition = position;
}

void AttackSquadFormation::SetTargetToLeaderSquadFormation() {
    if (_charactersController == nullptr)
        return;
    if (game::LeaderSquadFormation *leader = _charactersController->LeaderSquadFormation())
        SetDestination(leader->GetTransform().Position());
}

// Destroyed members are skipped, so an empty group would count as busy; OnUpdate has left before
// that case.
bool AttackSquadFormation::AreAllMembersBusy() const {
    for (const engine::ObjectRef<CharacterView> &member : _characters) {
        const CharacterView *character = member.Get();
        if (character != nullptr && !HasCharacterTarget(*character))
            return false;
    }
    return true;
}

void AttackSquadFormation::OnUpdate(float) {
    if (!HasLiveMember()) {
        engine::Destroy(GameObject());
        return;
    }
    ApplyIndicatorCharacterTarget();
    glm::vec3 target{0.0f};
    if (!HasTargetSquad(target)) {
        SetDestination(_startPosition);
        return;
    }
    if (!AreAllMembersBusy()) {
        SetDestination(target);
        return;
    }
    // With everyone fighting, the anchor keeps its last destination until the target is inside the
    // agent's radius, then is sent to where it stands, which halts it. With radius 2, a target at
    // 1.5 stops it and one at 3 does not.
    const glm::vec3 anchor = GetTransform().Position();
    const float radius = agent ? agent->params.radius : 0.0f;
    if (glm::distance(anchor, target) < radius)
        SetDestination(anchor);
}

} // namespace game
