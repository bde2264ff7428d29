#pragma once
// The upgrade zone of a building: the trigger zone in front of it, what the
// zone does (open a panel or take the payment itself) and the settings of the
// level-up presentation. The upgrade-zone system runs it.

#include "game/buildings/zones/CanvasBuild.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/core/ecs/ObjectComponent.h"

#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneObject.h"

#include <string>

namespace engine {
class Template;
class TypeRegistry;
} // namespace engine

namespace game {

class IUpgradeBuildingController;

enum class EUpgradeTrigger {
    Default = 0,  // the zone opens an upgrade panel
    DropZone = 1, // the zone takes the payment itself
};

enum class EBuildingUpgradeAction {
    None = 0,
    CastleExpand = 1, // the castle-expansion camera and wall effects
};

class OcUpgradeTrigger : public ObjectComponent {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    void Construct(IUpgradeBuildingController *upgradeBuildingController);
    void Inject(engine::Scope &container) override;

    // Plays the level-up effects of this building with no completion action
    // (a developer hook).
    void ShowUpgradeFxForTest();

    EUpgradeTrigger UpgradeTriggerType() const { return upgradeTriggerType; }
    TriggerZone *UpgradeTriggerZone() const { return upgradeTriggerZone.Get(); }
    bool ShouldHighlightWhenUpgradeAvailable() const { return shouldHighlightWhenUpgradeAvailable; }
    const engine::Template *VfxUpgradeAvailableHighlightCamera() const { return vfxUpgradeAvailableHighlightCamera; }
    EBuildingUpgradeAction UpgradeAction() const { return upgradeAction; }
    const engine::Template *VfxUpgradeSpawnInWall() const { return vfxUpgradeSpawnInWall; }
    float DurationVfxUpgrade() const { return durationVfxUpgrade; }
    float VfxLifetime() const { return vfxLifetime; }
    const std::string &TriggerName() const { return triggerName; }
    const std::string &FxSpawnPointName() const { return fxSpawnPointName; }
    engine::SceneObject *VfxCameraTarget() const { return vfxCameraTarget.Get(); }
    float DelayBeforeStart() const { return delayBeforeStart; }
    float DelayBeforeBackCamera() const { return delayBeforeBackCamera; }
    // The zone's price canvas; nullptr when the zone's canvas is not a CanvasBuild.
    CanvasBuild *GetCanvasUpgrade() const { return _canvasUpgrade.Get(); }

    // Fields, in the order the content lists them.
    EUpgradeTrigger upgradeTriggerType = EUpgradeTrigger::Default;
    engine::ObjectRef<TriggerZone> upgradeTriggerZone;
    bool shouldHighlightWhenUpgradeAvailable = false;
    const engine::Template *vfxUpgradeAvailableHighlightCamera = nullptr;
    EBuildingUpgradeAction upgradeAction = EBuildingUpgradeAction::None;
    engine::ObjectRef<CanvasBuild> _canvasUpgrade; // set by Init
    const engine::Template *vfxUpgradeSpawnInWall = nullptr;
    float durationVfxUpgrade = 0.5f; // seconds of wall effects
    float vfxLifetime = 0.2f;        // seconds one wall effect lives
    std::string triggerName = "upgrade";
    std::string fxSpawnPointName = "FXCastleUpgradePoint"; // children where wall effects spawn
    engine::ObjectRef<engine::SceneObject> vfxCameraTarget;
    float delayBeforeStart = 0.3f;      // seconds before the expansion camera starts
    float delayBeforeBackCamera = 0.3f; // seconds before the camera returns
    IUpgradeBuildingController *_upgradeBuildingController = nullptr;

protected:
    // Takes the zone's canvas when it is a CanvasBuild (an error names the
    // object otherwise), then adds the UpgradeTrigger record.
    void Init() override;
};

} // namespace game
