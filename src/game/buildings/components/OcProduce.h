#pragma once
// The squad formation zone of a barracks: where its units appear, stand in
// formation and show the squad camera.

#include "game/battle/formations/SquadFormation.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/core/ecs/ObjectComponent.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"

#include <optional>

namespace game {

class OcProduce : public ObjectComponent {
public:
    // Injection: every formation under the root gets its services.
    void Inject(engine::Scope &container) override;
    void Construct(engine::Scope &container);

    // The formation of the first child of the root that is active in the
    // hierarchy; none when no child is.
    SquadFormation *GetSquadFormation() const;

    engine::Transform *SquadFormationRoot() const { return squadFormationRoot.Get(); }
    float SquadRadius() const { return squadRadius; }
    TriggerZone *TriggerZoneSpawn() const { return triggerZoneSpawn.Get(); }
    TriggerZone *TriggerZoneActivate() const { return triggerZoneActivate.Get(); }
    engine::VirtualCamera *VirtualCamera() const { return virtualCamera.Get(); }
    engine::Canvas *Canvas() const { return canvas.Get(); }

    engine::ObjectRef<engine::Transform> squadFormationRoot; // one child per formation
    float squadRadius = 1.5f;
    engine::ObjectRef<TriggerZone> triggerZoneSpawn;
    engine::ObjectRef<TriggerZone> triggerZoneActivate; // shows the squad camera
    engine::ObjectRef<engine::VirtualCamera> virtualCamera;
    engine::ObjectRef<engine::Canvas> canvas;
    // Kept by the formation zone's system.
    engine::ObjectRef<SquadFormation> lastSquadFormation;
    std::optional<engine::Tween> CameraDelay;

protected:
    void Init() override;

private:
    void InjectFormation(engine::Scope &container, engine::SceneObject &formation);
    SquadFormation *GetActiveSquadFormation() const;
};

} // namespace game
