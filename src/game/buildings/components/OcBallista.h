#pragma once
// The ballista: the leader activates it in its zone, aims a marker over the
// island and fires a number of shots per use, with a cooldown between uses.

#include "game/buildings/components/BallistaTargetIndicator.h"
#include "game/buildings/components/BuildingComponents.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/buildings/zones/ZoneCanvases.h"
#include "game/characters/AnimationHelper.h"
#include "game/characters/attack/OcWeaponSelector.h"
#include "game/core/ecs/ObjectComponent.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/core/save/DateTime.h"
#include "game/screens/UiBallistaLevelView.h"

#include "engine/camera/FeedbackPlayer.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/Transform.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class ILocalizationSetter;

// A box the aim marker may move in.
struct BallistaTargetBounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
};

class OcBallista : public ObjectComponent {
public:
    // Injection: the level view's texts are localised.
    void Inject(engine::Scope &container) override;
    void Construct(engine::Scope &container, ILocalizationSetter *localizationSetter);

    // One box per zone, at its position with its local scale as size.
    void SwitchTargetIndicatorMoveZones(const std::vector<engine::ObjectRef<engine::Transform>> &zones);
    // The last use (UTC); the zero date means the cooldown is over.
    void SetLastUsedTime(const DateTime &time) { lastUsedTime = time; }
    void ResetCooldown() { lastUsedTime = DateTime(); }
    const DateTime &LastUsedTime() const { return lastUsedTime; }
    // Keeps the camera and its noise frequency gain, which ResetCamera restores.
    void SetCamera(engine::VirtualCamera *aimCamera);
    void ResetCamera();

    OcWeaponSelector *WeaponSelector() const { return weaponSelector.Get(); }
    TriggerZone *ActivateTriggerZone() const { return activateTriggerZone.Get(); }
    engine::VirtualCamera *Camera() const { return camera.Get(); }
    BallistaTargetIndicator *TargetIndicator() const { return targetIndicator.Get(); }
    const std::vector<engine::ObjectRef<engine::Transform>> &TargetIndicatorMoveZones() const {
        return targetIndicatorMoveZones;
    }
    const std::vector<BallistaTargetBounds> &TargetBounds() const { return targetBounds; }
    CanvasMachine *CanvasInfo() const { return canvasInfo.Get(); }
    game::UiBallistaLevelView *UiBallistaLevelView() const { return uiBallistaLevelView.Get(); }
    engine::LineRenderer *TrajectoryLineRenderer() const { return trajectoryLineRenderer.Get(); }

    engine::ObjectRef<OcWeaponSelector> weaponSelector;
    engine::ObjectRef<TriggerZone> activateTriggerZone;
    engine::ObjectRef<engine::VirtualCamera> camera; // the aiming camera
    engine::ObjectRef<BallistaTargetIndicator> targetIndicator;
    engine::ObjectRef<engine::Transform> RootRotate; // found by the ballista system
    std::vector<engine::ObjectRef<engine::Transform>> targetIndicatorMoveZones;
    float speedBallistaRotate = 20.0f;
    float speedTargetMove = 20.0f;
    int32_t CooldownSeconds = 0; // from the configuration
    float activateZoneDuration = 2.0f;
    float attackButtonReActivateDuration = 2.0f;
    float attackSpeed = 3.0f;
    int32_t BulletCount = 0; // per ballista level
    int32_t Damage = 0;      // per ballista level
    bool shouldShowDamagePopup = true;
    engine::ObjectRef<CanvasMachine> canvasInfo;
    engine::ObjectRef<game::UiBallistaLevelView> uiBallistaLevelView;
    engine::ObjectRef<engine::LineRenderer> trajectoryLineRenderer;
    engine::ObjectRef<engine::FeedbackPlayer> feedbackShot;
    engine::ObjectRef<engine::FeedbackPlayer> feedbackBulletHit;
    std::string findRootRotate = "RootRotate";
    std::string findBombContainer = "bombContainer";
    std::string findBulletSpawnPoint = "BulletSpawnPoint";
    DateTime lastUsedTime;
    std::vector<BallistaTargetBounds> targetBounds;
    engine::ObjectRef<game::AnimationHelper> AnimationHelper; // set by the ballista system
    int32_t CurrentHitCount = 0;
    int32_t CurrentBulletCount = 0;
    float StartCameraFrequencyGain = 0.0f;

protected:
    void OnCreate() override;
    void Init() override;
};

} // namespace game
