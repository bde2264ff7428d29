#pragma once
// The build zone of a building that is not built yet: the trigger zone with
// its price canvas, the required-level sign and the settings of the build
// presentation. The build-zone system runs it.

#include "game/buildings/zones/CanvasBuild.h"
#include "game/buildings/zones/CanvasRequiredLevel.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/core/ecs/ObjectComponent.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/Transform.h"

namespace engine {
class Template;
class TypeRegistry;
} // namespace engine

namespace game {

enum class EBuildingBuildAction {
    None = 0, // build at once
    CameraTargetOutIn = 1,
    CastleExpand = 2,
};

enum class EBuildingUnlockAction {
    None = 0,
    ShowUnlockMap = 1,
};

class OcBuildTrigger : public ObjectComponent {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    TriggerZone *BuildTriggerZone() const { return buildTriggerZone.Get(); }
    bool ShouldShowRequiredLevel() const { return shouldShowRequiredLevel; }
    game::CanvasRequiredLevel *CanvasRequiredLevel() const { return canvasRequiredLevel.Get(); }
    bool ShouldHighlightCamera() const { return shouldHighlightCamera; }
    const engine::Template *VfxBuildHighlightCamera() const { return vfxBuildHighlightCamera; }
    EBuildingUnlockAction UnlockAction() const { return unlockAction; }
    float ActionUnlockDelay() const { return actionUnlockDelay; }
    EBuildingBuildAction BuildAction() const { return buildAction; }
    float ActionBuildDelay() const { return actionBuildDelay; }
    engine::Transform *BuildActionCameraTarget() const { return buildActionCameraTarget.Get(); }
    const engine::Template *FxBuildActionCamera() const { return fxBuildActionCamera; }
    engine::Transform *RootFxBuildActionCamera() const { return rootFxBuildActionCamera.Get(); }
    engine::Animator *AnimatorBuildActionCamera() const { return animatorBuildActionCamera.Get(); }
    // The zone's price canvas; nullptr when the zone's canvas is not a CanvasBuild.
    CanvasBuild *GetCanvasBuild() const { return _canvasBuild.Get(); }

    // Fields, in the order the content lists them.
    engine::ObjectRef<TriggerZone> buildTriggerZone;
    bool shouldShowRequiredLevel = false; // the sign shows while the building is locked
    engine::ObjectRef<game::CanvasRequiredLevel> canvasRequiredLevel;
    bool shouldHighlightCamera = true; // the zone waits for the camera visit before it shows
    const engine::Template *vfxBuildHighlightCamera = nullptr;
    EBuildingUnlockAction unlockAction = EBuildingUnlockAction::None;
    float actionUnlockDelay = 0.0f; // seconds
    EBuildingBuildAction buildAction = EBuildingBuildAction::None;
    float actionBuildDelay = 0.0f; // seconds
    engine::ObjectRef<engine::Transform> buildActionCameraTarget;
    const engine::Template *fxBuildActionCamera = nullptr;
    engine::ObjectRef<engine::Transform> rootFxBuildActionCamera;
    engine::ObjectRef<engine::Animator> animatorBuildActionCamera;
    engine::ObjectRef<CanvasBuild> _canvasBuild; // set by Init

protected:
    // Takes the zone's canvas when it is a CanvasBuild (an error names the
    // object otherwise), then adds the BuildTrigger record.
    void Init() override;
};

} // namespace game
