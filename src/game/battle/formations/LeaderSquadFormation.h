#pragma once
// The moving group of the leader's own soldiers on an island level, made by
// the character registry. While enemies are left it walks towards the
// nearest of them.

#include "game/battle/formations/SquadFormationBase.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class LeaderSquadFormation : public SquadFormationBase {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    void SetTargetToEnemies();
    // On the mesh the agent walks there; off it the anchor is put back on the mesh instead.
    void SetDestination(const glm::vec3 &position);
    void SetTargetToMainPlayer();
    void SetSetDestinationPosition(const glm::vec3 &position);

protected:
    void OnUpdate(float dt) override;
};

} // namespace game
