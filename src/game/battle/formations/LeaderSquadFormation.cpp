/*
 * Steers the moving group by running the base's target search on each update that finds targets
 * and handing the position to the agent. An update without targets gives no new order.
 */
#include "game/battle/formations/LeaderSquadFormation.h"

#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/characters/tasks/CharactersHelper.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/nav/NavAgent.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void LeaderSquadFormation::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<LeaderSquadFormation>("LeaderSquadFormation").Base<SquadFormationBase>();
}

void LeaderSquadFormation::OnUpdate(float) {
    if (_charactersController != nullptr && !_charactersController->GetTargets(false).empty())
        SetTargetToEnemies();
}

void LeaderSquadFormation::SetTargetToEnemies() {
    // Without a target the position is the search point.
    glm::vec3 target{0.0f};
    // The result can be dropped because HasTargetSquad writes the position on every path.
    HasTargetSquad(target);
    SetDestination(target);
}

void LeaderSquadFormation::SetDestination(const glm::vec3 &position) {
    if (!agent)
        return;
    if (agent->IsOnNavMesh()) {
        agent->SetDestination(position);
        return;
    }
    glm::vec3 onMesh{0.0f};
    // The search starts from the anchor, not from the requested position. That request is not
    // stored, so it has to be sent again once the anchor is back on the mesh.
    if (CharactersHelper::HasPositionOnNavMesh(GameObject().Manager(), GetTransform().Position(), onMesh))
        GetTransform().SetPosition(onMesh);
}

void LeaderSquadFormation::SetTargetToMainPlayer() {
    CharacterView *leader = _charactersController != nullptr ? _charactersController->PlayerMain() : nullptr;
    // The leader's position is read once per call, and while targets remain the next OnUpdate
    // sends another destination over it.
    if (leader != nullptr && leader->HasGameObject())
        SetDestination(leader->GetTransform().Position());
}

void LeaderSquadFormation::SetSetDestinationPosition(const glm::vec3 &position) {
    SetDestination(position);
}

} // namespace game
