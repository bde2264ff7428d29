#pragma once
// The capture zone at the enemy castle of a travel level: hidden until a won
// battle, it plays the capture when the leader stops in it. Its timeline and
// scene events call the capture hooks. A building view that is never saved.

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/config/currencies/CurrencyAmount.h"

#include "engine/anim/TimelinePlayer.h"
#include "engine/anim/TimelineReceiver.h"
#include "engine/camera/FeedbackPlayer.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/nav/NavModifiers.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class IBuildingsProvider;
class ICharactersController;
class ICurrencyController;
class IInputProvider;
class ISceneController;
class OcOpenIsland;
class ITargetCameraController;
class SoundFxData;
class UiVictoryViewPresenter;

class CompleteLevelTriggerZone : public BuildingView, public engine::ITimelineReceiver {
public:
    static constexpr const char *kOwner = "CompleteLevelTriggerZone";
    static constexpr const char *kTriggerVictory = "victory";
    static constexpr float kCloudsDuration = 2.0f;

    static void RegisterType(engine::TypeRegistry &registry);

    using BuildingView::BuildingView;

    // The building's own injection first, then the zone's services and wiring.
    void Construct(engine::Scope &container, engine::SignalBus &signalBus,
                   UiVictoryViewPresenter *uiVictoryViewPresenter, ICharactersController &charactersController,
                   IInputProvider &inputProvider, ISceneController &sceneController,
                   ITargetCameraController &targetCameraController, IBuildingsProvider &buildingsProvider,
                   ICurrencyController &currencyController);

    game::TriggerZone *TriggerZone() const { return triggerZone.Get(); }
    bool CanActivate() const { return _canActivate; }
    void SetOpenIsland(OcOpenIsland *island);
    // The capture, when enabled.
    void ActivateTriggerZone();

    // Capture hooks for the level's timeline and scene events.
    void ShowVictoryUI();
    void HideVictoryUI() {}
    void LoadNextLevel();
    void MoveMainCharacterToBuilding();
    void HideMainCharacter();
    void ShowRewardFX();
    void PinchZone();

    // Camera flights; each runs `complete` at its end.
    void FlyToOpenIsland(std::function<void()> complete);
    void FlyBackToCastle(std::function<void()> complete);
    void ShowHideClouds(OcOpenIsland *island, std::function<void()> complete);

    bool OnTimelineCall(std::string_view method) override;

    engine::ObjectRef<game::TriggerZone> triggerZone;
    engine::ObjectRef<engine::Transform> playerMainExitPont;
    engine::ObjectRef<engine::VirtualCamera> virtualCamera;
    engine::ObjectRef<engine::NavObstacle> navMeshObstacle;
    engine::ObjectRef<engine::SceneObject> victoryEffects;
    engine::ObjectRef<engine::TimelinePlayer> playableDirector;
    const SoundFxData *soundVictory = nullptr;
    engine::ObjectRef<engine::FeedbackPlayer> feedbackCastleCapture;
    std::vector<CurrencyAmountPtr> addCurrencyOnCapture;
    engine::ObjectRef<OcOpenIsland> openIsland;

private:
    void OnBattleWon();
    void Capture();
    engine::SceneObject *ZoneObject() const;
    std::string ZoneName() const;

    bool _canActivate = false;
    engine::SignalBus *_signalBus = nullptr;
    ICharactersController *_charactersController = nullptr;
    UiVictoryViewPresenter *_uiVictoryViewPresenter = nullptr;
    IInputProvider *_inputProvider = nullptr;
    ISceneController *_sceneController = nullptr;
    ITargetCameraController *_targetCameraController = nullptr;
    IBuildingsProvider *_buildingsProvider = nullptr;
    ICurrencyController *_currencyController = nullptr;
    glm::vec3 _mainPlayerPoint{0.0f};
};

} // namespace game
