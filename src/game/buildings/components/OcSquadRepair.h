#pragma once
// A building that refills a squad during a battle.

#include "game/battle/formations/Squad.h"
#include "game/core/ecs/ObjectComponent.h"

#include "engine/scene/ObjectRef.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

#include <optional>

namespace game {

class OcSquadRepair : public ObjectComponent {
public:
    game::Squad *Squad() const { return squad.Get(); }
    float StartDelay() const { return startDelay; }
    float ProductionInterval() const { return productionInterval; }
    engine::Transform *SpawnPoint() const { return spawnPoint.Get(); }
    const engine::Template *VfxSpawnCharacter() const { return vfxSpawnCharacter; }

    engine::ObjectRef<game::Squad> squad; // required: without it the building never repairs
    float startDelay = 5.0f;
    float productionInterval = 2.0f;
    engine::ObjectRef<engine::Transform> spawnPoint;
    const engine::Template *vfxSpawnCharacter = nullptr;
    // Kept by the squad-repair system.
    bool IsInProductionProcess = false;
    std::optional<engine::Tween> StartDelayTween;
    std::optional<engine::Tween> StartProductionTween;

protected:
    void Init() override;
};

} // namespace game
