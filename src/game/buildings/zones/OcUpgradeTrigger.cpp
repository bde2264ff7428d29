/*
 * Describes an upgrade zone to the engine, takes in the upgrade controller and attaches the
 * component to its building's entity. RegisterType maps content names to enums and fields; Inject
 * lets the container call Construct. Init resolves the price canvas and then publishes the
 * component as the entity's upgrade trigger, which is what the upgrade-zone system reacts to. The
 * controller serves only the developer hook.
 */
#include "game/buildings/zones/OcUpgradeTrigger.h"

#include "game/buildings/upgrades/IUpgradeBuildingController.h"
#include "game/buildings/zones/CanvasBuild.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/di/Scope.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

// Only upgradeTriggerZone is required, since Init looks for the canvas through it. _canvasUpgrade
// and the controller are set at run time and so are not registered.
void OcUpgradeTrigger::RegisterType(engine::TypeRegistry &registry) {
    registry.Enum<EUpgradeTrigger>("EUpgradeTrigger",
                                   {{"Default", EUpgradeTrigger::Default}, {"DropZone", EUpgradeTrigger::DropZone}});
    registry.Enum<EBuildingUpgradeAction>(
        "EBuildingUpgradeAction",
        {{"None", EBuildingUpgradeAction::None}, {"CastleExpand", EBuildingUpgradeAction::CastleExpand}});
    registry.Type<OcUpgradeTrigger>("OcUpgradeTrigger")
        .Field("upgradeTriggerType", &OcUpgradeTrigger::upgradeTriggerType)
        .Field("upgradeTriggerZone", &OcUpgradeTrigger::upgradeTriggerZone)
        .Required()
        .Field("shouldHighlightWhenUpgradeAvailable", &OcUpgradeTrigger::shouldHighlightWhenUpgradeAvailable)
        .Field("vfxUpgradeAvailableHighlightCamera", &OcUpgradeTrigger::vfxUpgradeAvailableHighlightCamera)
        .Field("upgradeAction", &OcUpgradeTrigger::upgradeAction)
        .Field("vfxUpgradeSpawnInWall", &OcUpgradeTrigger::vfxUpgradeSpawnInWall)
        .Field("durationVfxUpgrade", &OcUpgradeTrigger::durationVfxUpgrade)
        .Field("vfxLifetime", &OcUpgradeTrigger::vfxLifetime)
        .Field("triggerName", &OcUpgradeTrigger::triggerName)
        .Field("fxSpawnPointName", &OcUpgradeTrigger::fxSpawnPointName)
        .Field("vfxCameraTarget", &OcUpgradeTrigger::vfxCameraTarget)
        .Field("delayBeforeStart", &OcUpgradeTrigger::delayBeforeStart)
        .Field("delayBeforeBackCamera", &OcUpgradeTrigger::delayBeforeBackCamera);
}

void OcUpgradeTrigger::Construct(IUpgradeBuildingController *upgradeBuildingController) {
    _upgradeBuildingController = upgradeBuildingController;
}

// Here *this has the concrete type OcUpgradeTrigger, which the base class could not pass to the
// container.
void OcUpgradeTrigger::Inject(engine::Scope &container) {
    container.Inject(*this);
}

void OcUpgradeTrigger::ShowUpgradeFxForTest() {
    // Does nothing before injection or while the component has no entity.
    if (Entity() != nullptr && _upgradeBuildingController != nullptr)
        _upgradeBuildingController->ShowUpgradeFx(*Entity(), {});
}

// Adding the record comes last: the upgrade-zone system collects it and reads the canvas through
// GetCanvasUpgrade() to show the price.
void OcUpgradeTrigger::Init() {
    _canvasUpgrade = CanvasBuild::OfZone(upgradeTriggerZone.Get(), *this, "OcUpgradeTrigger");
    Entity()->AddUpgradeTrigger(this);
}

} // namespace game
