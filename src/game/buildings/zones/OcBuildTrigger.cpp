/*
 * Describes a build zone to the engine and attaches it to its building's entity. RegisterType ties
 * the names used in content to the enums and fields of the component. When the component is
 * initialised, Init looks up the price canvas of the configured zone and then adds the component
 * to the entity as its build trigger. No build logic runs here: other code reads the settings
 * through the getters.
 */
#include "game/buildings/zones/OcBuildTrigger.h"

#include "game/buildings/zones/CanvasBuild.h"
#include "game/buildings/zones/CanvasRequiredLevel.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

// The quoted names are the link to content and are independent of the C++ identifiers, so changing
// a string breaks content that uses it. _canvasBuild is left out because Init computes it.
void OcBuildTrigger::RegisterType(engine::TypeRegistry &registry) {
    registry.Enum<EBuildingBuildAction>("EBuildingBuildAction",
                                        {{"None", EBuildingBuildAction::None},
                                         {"CameraTargetOutIn", EBuildingBuildAction::CameraTargetOutIn},
                                         {"CastleExpand", EBuildingBuildAction::CastleExpand}});
    registry.Enum<EBuildingUnlockAction>(
        "EBuildingUnlockAction",
        {{"None", EBuildingUnlockAction::None}, {"ShowUnlockMap", EBuildingUnlockAction::ShowUnlockMap}});
    registry.Type<OcBuildTrigger>("OcBuildTrigger")
        .Field("buildTriggerZone", &OcBuildTrigger::buildTriggerZone)
        .Required()
        .Field("shouldShowRequiredLevel", &OcBuildTrigger::shouldShowRequiredLevel)
        .Field("canvasRequiredLevel", &OcBuildTrigger::canvasRequiredLevel)
        .Field("shouldHighlightCamera", &OcBuildTrigger::shouldHighlightCamera)
        .Field("vfxBuildHighlightCamera", &OcBuildTrigger::vfxBuildHighlightCamera)
        .Field("unlockAction", &OcBuildTrigger::unlockAction)
        .Field("actionUnlockDelay", &OcBuildTrigger::actionUnlockDelay)
        .Field("buildAction", &OcBuildTrigger::buildAction)
        .Field("actionBuildDelay", &OcBuildTrigger::actionBuildDelay)
        .Field("buildActionCameraTarget", &OcBuildTrigger::buildActionCameraTarget)
        .Field("fxBuildActionCamera", &OcBuildTrigger::fxBuildActionCamera)
        .Field("rootFxBuildActionCamera", &OcBuildTrigger::rootFxBuildActionCamera)
        .Field("animatorBuildActionCamera", &OcBuildTrigger::animatorBuildActionCamera);
}

// The canvas is resolved before the record is added, so whoever reacts to the new record already
// finds GetCanvasBuild() filled in.
void OcBuildTrigger::Init() {
    _canvasBuild = CanvasBuild::OfZone(buildTriggerZone.Get(), *this, "OcBuildTrigger");
    Entity()->AddBuildTrigger(this);
}

} // namespace game
