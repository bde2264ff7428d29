/*
 * Arms the castle's capture zone after a won battle and plays the capture when that zone is
 * activated. Construct hides the zone and subscribes to its activation and to the battle result;
 * OnBattleWon sets _canActivate and shows the zone; Capture clears the flag, starts the timeline
 * and pays the currencies. The timeline then calls the hooks by name through OnTimelineCall. The
 * camera flights are separate calls, chained by completion callbacks: the flight to the island
 * ends in ShowHideClouds, which passes the caller's callback on. Construct has to run first, since
 * nothing is subscribed before it.
 */
#include "game/buildings/zones/CompleteLevelTriggerZone.h"

#include "game/buildings/components/BuildingViewInjection.h"
#include "game/buildings/components/OcOpenIsland.h"
#include "game/buildings/zones/IInputProvider.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/buildings/zones/ZoneSubscription.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/CurrencyAmountField.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/level/ITargetCameraController.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/services/SoundFxData.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/screens/battle/UiVictoryViewPresenter.h"

#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/camera/FeedbackPlayer.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavModifiers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"

namespace game {

namespace {

// One punch adds about 0.1 to each scale axis and settles within 0.2 seconds; PinchZone repeats
// it.
constexpr float kPinchPunch = 0.1f;
constexpr float kPinchDuration = 0.2f;
constexpr int kPinchVibrato = 10;
constexpr float kPinchElasticity = 1.0f;
// Stands in when gameConfig is null. The flight back doubles it, so the two fallback speeds are 20
// out and 40 back.
constexpr float kDefaultFlightSpeed = 20.0f;

// Accepts null, so the callers can pass optional scene references without checking them first.
void SetInactive(engine::SceneObject *object) {
    if (object != nullptr)
        object->SetActive(false);
}

} // namespace

void CompleteLevelTriggerZone::RegisterType(engine::TypeRegistry &registry) {
    // The strings are the names the fields are registered under, "playerMainExitPont" included.
    // Data that refers to a field by name stops matching if only the string here is changed.
    registry.Type<CompleteLevelTriggerZone>("CompleteLevelTriggerZone")
        .Base<BuildingView>()
        .Field("triggerZone", &CompleteLevelTriggerZone::triggerZone)
        .Field("playerMainExitPont", &CompleteLevelTriggerZone::playerMainExitPont)
        .Field("virtualCamera", &CompleteLevelTriggerZone::virtualCamera)
        .Field("navMeshObstacle", &CompleteLevelTriggerZone::navMeshObstacle)
        .Field("victoryEffects", &CompleteLevelTriggerZone::victoryEffects)
        .Field("playableDirector", &CompleteLevelTriggerZone::playableDirector)
        .Field("soundVictory", &CompleteLevelTriggerZone::soundVictory)
        .Field("feedbackCastleCapture", &CompleteLevelTriggerZone::feedbackCastleCapture)
        .Field("addCurrencyOnCapture", &CompleteLevelTriggerZone::addCurrencyOnCapture)
        .Field("openIsland", &CompleteLevelTriggerZone::openIsland);
    RegisterBuildingInjection<CompleteLevelTriggerZone>();
}

void CompleteLevelTriggerZone::Construct(engine::Scope &container, engine::SignalBus &signalBus_,
                                         UiVictoryViewPresenter *uiVictoryViewPresenter,
                                         ICharactersController &charactersController, IInputProvider &inputProvider,
                                         ISceneController &sceneController,
                                         ITargetCameraController &targetCameraController,
                                         IBuildingsProvider &buildingsProvider,
                                         ICurrencyController &currencyController) {
    // The cast presents the object as a plain BuildingView, so the base part receives its
    // dependencies before the zone's own services are stored and its subscriptions made.
    container.Inject(static_cast<BuildingView &>(*this));
    _signalBus = &signalBus_;
    _uiVictoryViewPresenter = uiVictoryViewPresenter;
    _charactersController = &charactersController;
    _inputProvider = &inputProvider;
    _sceneController = &sceneController;
    _targetCameraController = &targetCameraController;
    _buildingsProvider = &buildingsProvider;
    _currencyController = &currencyController;

    // The type needs its namespace here because the class has a method called TriggerZone that
    // hides the plain name.
    if (game::TriggerZone *zone = triggerZone.Get()) {
        SubscribeZone(zone->OnActivate(), *zone, *this,
                      [](CompleteLevelTriggerZone &self, engine::Collider *) { self.ActivateTriggerZone(); });
    }
    // The zone starts hidden and _canActivate starts false, so the capture is closed twice over
    // until a battle is won.
    SetInactive(ZoneObject());
    SetInactive(virtualCamera.Get() != nullptr ? &virtualCamera->GameObject() : nullptr);
    SetInactive(victoryEffects.Get());
    // The handler holds an ObjectRef and resolves it at each signal instead of capturing this, so
    // a signal that arrives after the zone is gone does nothing. AddTo also ends the subscription
    // with the zone's lifetime.
    engine::ObjectRef<CompleteLevelTriggerZone> self(*this);
    _signalBus->GetStream<SignalBattleComplete>()
        .Subscribe([self](const SignalBattleComplete &signal) {
            // A lost battle is ignored: it neither arms the zone nor disarms one that is armed
            // already.
            CompleteLevelTriggerZone *me = self.Get();
            if (me != nullptr && signal.IsWin)
                me->OnBattleWon();
        })
        .AddTo(Lifetime());
}

// The island is looked at only when a battle is won, so setting it later does not change a zone
// that is already armed.
void CompleteLevelTriggerZone::SetOpenIsland(OcOpenIsland *island) {
    openIsland = island;
}

void CompleteLevelTriggerZone::OnBattleWon() {
    // Only an island whose building is above level 0 keeps the zone closed. At level 0, or with no
    // island, entity or building view, the code falls through and arms the zone; at level 1 it
    // returns.
    if (OcOpenIsland *island = openIsland.Get()) {
        GameEntity *entity = island->Entity();
        BuildingView *building =
            entity != nullptr && entity->hasBuildingView() ? entity->buildingView().BuildingView.Get() : nullptr;
        if (building != nullptr && building->Level() > 0)
            return; // that island is open already
    }
    // Set before the zone object is shown, so an activation raised while the object is being
    // switched on already passes the check in ActivateTriggerZone.
    _canActivate = true;
    if (engine::SceneObject *zone = ZoneObject())
        zone->SetActive(true);
}

// Does nothing until OnBattleWon has set the flag. Capture clears it again, so each arming allows
// one capture.
void CompleteLevelTriggerZone::ActivateTriggerZone() {
    if (_canActivate)
        Capture();
}

void CompleteLevelTriggerZone::Capture() {
    // Cleared before anything else, so a second activation during the steps below cannot start the
    // timeline or pay the currencies twice.
    _canActivate = false;
    SetInactive(ZoneObject());
    // The obstacle goes before the timeline starts, because MoveMainCharacterToBuilding may send
    // the leader's agent through the place it blocks.
    if (engine::NavObstacle *obstacle = navMeshObstacle.Get())
        obstacle->SetEnabled(false);
    // Hiding the input also releases the stick, so the leader does not keep walking on the last
    // axis values. No method of this class shows it again.
    if (_inputProvider != nullptr)
        _inputProvider->ShowInput(false);
    if (_signalBus != nullptr)
        _signalBus->Fire(SignalPlaySoundFx{soundVictory});
    // Play only starts the timeline; the loop below runs in the same call. The currencies are
    // therefore paid without waiting for the presentation, and also when there is no timeline.
    if (engine::TimelinePlayer *timeline = playableDirector.Get())
        timeline->Play();
    // Null and invalid entries are skipped one by one. With a valid 50, a null and a valid 10 in
    // the list, two additions are made, 50 and 10.
    for (const CurrencyAmountPtr &amount : addCurrencyOnCapture) {
        if (amount == nullptr || !amount->IsValid() || _currencyController == nullptr)
            continue;
        // A fresh amount per capture: the scene's own stays as authored.
        _currencyController->AddCurrency(std::make_shared<CurrencyAmount>(amount->Currency(), amount->Amount()), true);
    }
}

// The presenter is injected as a pointer and may be null; the hook then opens nothing and the
// timeline goes on.
void CompleteLevelTriggerZone::ShowVictoryUI() {
    if (_uiVictoryViewPresenter != nullptr)
        _uiVictoryViewPresenter->Open();
}

// Loads nothing itself: it only announces that the level is complete and leaves the change of
// level to the signal's listeners.
void CompleteLevelTriggerZone::LoadNextLevel() {
    if (_signalBus != nullptr)
        _signalBus->Fire(SignalLevelComplete{});
}

// Sends the leader to the exit point by navigation instead of by the stick. Without a leader, an
// agent or an exit point he stays where he is.
void CompleteLevelTriggerZone::MoveMainCharacterToBuilding() {
    engine::Transform *leader =
        _charactersController != nullptr ? _charactersController->PlayerMainTransform() : nullptr;
    CharacterView *view = _charactersController != nullptr ? _charactersController->PlayerMain() : nullptr;
    if (leader == nullptr || view == nullptr)
        return;
    _mainPlayerPoint = leader->Position();
    engine::NavAgent *agent = view->Agent();
    engine::Transform *exit = playerMainExitPont.Get();
    if (agent == nullptr || exit == nullptr)
        return;
    // Switched on before the destination is set, so the order reaches a running agent.
    agent->SetEnabled(true);
    agent->SetDestination(exit->Position());
}

// Switches off the leader's whole object, not just his look, so the walk to the exit should be
// over by the time the timeline calls this.
void CompleteLevelTriggerZone::HideMainCharacter() {
    engine::Transform *leader =
        _charactersController != nullptr ? _charactersController->PlayerMainTransform() : nullptr;
    if (leader != nullptr)
        leader->GameObject().SetActive(false);
}

void CompleteLevelTriggerZone::ShowRewardFX() {
    // The look is optional: without one, or without an animator under it, the trigger is skipped
    // and the feedback signal below still goes out.
    if (game::LevelView *look = LevelView()) {
        if (auto *animator = look->GetComponentInChildren<engine::Animator>(true))
            animator->SetTrigger(kTriggerVictory);
    }
    if (_signalBus != nullptr)
        _signalBus->Fire(SignalPlayFeedback{feedbackCastleCapture.Get()});
}

void CompleteLevelTriggerZone::PinchZone() {
    engine::SceneObject *zone = ZoneObject();
    if (zone == nullptr)
        return;
    engine::Tween punch = engine::PunchScale(engine::TweenRunner::Main(), zone->GetTransform(), glm::vec3(kPinchPunch),
                                             kPinchDuration, kPinchVibrato, kPinchElasticity);
    // -1 loops without end, so the punch has no finish of its own. Tying it to the zone object
    // gives it one, and keeps it from scaling a transform that no longer exists.
    punch.SetLoops(-1);
    engine::TieTo(punch, *zone);
}

void CompleteLevelTriggerZone::FlyToOpenIsland(std::function<void()> complete) {
    OcOpenIsland *island = _buildingsProvider != nullptr ? _buildingsProvider->GetActiveOpenIsland() : nullptr;
    engine::SceneObject *target = island != nullptr ? island->GetOpenIslandCameraTargetPoint() : nullptr;
    // With nothing to fly to, the callback runs at once, so a sequence waiting on it continues
    // without the flight.
    if (island == nullptr || target == nullptr || _targetCameraController == nullptr) {
        engine::Log::ErrorF(kOwner, "FlyToOpenIsland error : no open island to fly to from {0}", ZoneName());
        if (complete)
            complete();
        return;
    }
    // Shown before the camera leaves, so the clouds are in place on arrival, when ShowHideClouds
    // shrinks them away.
    if (engine::SceneObject *clouds = island->GetCloudIslandRoot())
        clouds->SetActive(true);
    const float speed = gameConfig != nullptr ? gameConfig->SpeedMoveToRespawn() : kDefaultFlightSpeed;
    // The flight outlasts this call, so both objects are held by reference and looked up again on
    // landing. If the island is gone by then, ShowHideClouds receives null, logs it and runs the
    // callback.
    engine::ObjectRef<CompleteLevelTriggerZone> self(*this);
    engine::ObjectRef<OcOpenIsland> weakIsland(island);
    _targetCameraController->MoveToBySpeed(target->GetTransform().Position(), speed,
                                           [self, weakIsland, complete = std::move(complete)] {
                                               if (CompleteLevelTriggerZone *me = self.Get())
                                                   me->ShowHideClouds(weakIsland.Get(), complete);
                                           });
}

void CompleteLevelTriggerZone::ShowHideClouds(OcOpenIsland *island, std::function<void()> complete) {
    engine::SceneObject *root = island != nullptr ? island->GetCloudIslandRoot() : nullptr;
    if (root == nullptr) {
        engine::Log::ErrorF(kOwner, "ShowHideClouds error : no island clouds for {0}", ZoneName());
        if (complete)
            complete();
        return;
    }
    engine::Transform &clouds = root->GetTransform();
    // Each direct child shrinks on its own and all of them together, so the whole takes
    // kCloudsDuration, 2 seconds, however many there are. The root keeps its scale.
    for (int index = 0; index < clouds.ChildCount(); ++index)
        engine::ScaleTo(engine::TweenRunner::Main(), clouds.GetChild(index), 0.0f, kCloudsDuration);
    // The delayed call captures the root and the callback but not this zone, so it finishes even
    // if the zone is destroyed during the 2 seconds.
    engine::ObjectRef<engine::SceneObject> weakRoot(root);
    engine::TweenRunner::Main()
        .DelayedCall(kCloudsDuration,
                     [weakRoot, complete = std::move(complete)] {
                         // The callback runs before the root is switched off and does not depend
                         // on it: it is called even when the root has been destroyed meanwhile.
                         if (complete)
                             complete();
                         if (engine::SceneObject *alive = weakRoot.Get())
                             alive->SetActive(false);
                     })
        .SetIgnoreTimeScale();
}

void CompleteLevelTriggerZone::FlyBackToCastle(std::function<void()> complete) {
    if (_targetCameraController == nullptr || !HasGameObject()) {
        if (complete)
            complete();
        return;
    }
    const float speed = gameConfig != nullptr ? gameConfig->SpeedMoveToRespawn() : kDefaultFlightSpeed;
    // Returns at twice the outward speed: a configured 15 gives 30 here.
    _targetCameraController->MoveToBySpeed(engine::Component::GameObject().GetTransform().Position(), 2.0f * speed,
                                           std::move(complete));
}

bool CompleteLevelTriggerZone::OnTimelineCall(std::string_view method) {
    // The timeline knows the hooks only by these strings, so renaming one means changing the
    // timeline as well. HideVictoryUI has an empty body but stays listed, so its name still
    // resolves.
    static const engine::MethodTable<CompleteLevelTriggerZone> kHooks{
        {"ShowVictoryUI", &CompleteLevelTriggerZone::ShowVictoryUI},
        {"HideVictoryUI", &CompleteLevelTriggerZone::HideVictoryUI},
        {"LoadNextLevel", &CompleteLevelTriggerZone::LoadNextLevel},
        {"MoveMainCharacterToBuilding", &CompleteLevelTriggerZone::MoveMainCharacterToBuilding},
        {"HideMainCharacter", &CompleteLevelTriggerZone::HideMainCharacter},
        {"ShowRewardFX", &CompleteLevelTriggerZone::ShowRewardFX},
        {"PinchZone", &CompleteLevelTriggerZone::PinchZone},
    };
    return kHooks.Call(*this, method);
}

std::string CompleteLevelTriggerZone::ZoneName() const {
    // Used for log texts only; a zone without an object gives an empty name.
    return HasGameObject() ? engine::Component::GameObject().Name() : std::string();
}

// Null when no trigger zone is set, so callers check the result or hand it to SetInactive.
engine::SceneObject *CompleteLevelTriggerZone::ZoneObject() const {
    game::TriggerZone *zone = triggerZone.Get();
    return zone != nullptr ? &zone->GameObject() : nullptr;
}

} // namespace game
