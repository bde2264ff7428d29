/*
 * Runs a ballista from set-up to the end of its salvo. On a travel level, staying in the zone
 * fills a bar, and a full bar activates the ballista for free, for a ticket or for a rewarded ad.
 * The player then aims a marker; a press only starts the attack animation, whose event launches
 * the attack, and the hits are counted until SalvoComplete pays experience and Release later hands
 * control back. The active entity, salvo number and timers are single members shared by all
 * ballistas, so a new activation takes over from the last. Delayed work looks its entity up again
 * before using it.
 */
#include "game/battle/ballista/BallistaAddedReactiveSystem.h"

#include "game/battle/ballista/BallistaCooldown.h"
#include "game/battle/ballista/IBallistaService.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcBallista.h"
#include "game/buildings/components/OcBuildingTarget.h"
#include "game/buildings/components/OcOpenIsland.h"
#include "game/buildings/zones/IInputProvider.h"
#include "game/characters/AnimationHelper.h"
#include "game/characters/CharacterView.h"
#include "game/characters/HitData.h"
#include "game/characters/attack/RangeAttackSettings.h"
#include "game/characters/attack/WeaponData.h"
#include "game/characters/attack/WeaponView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/characters/tasks/TaskSupport.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/BallistaData.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/ecs/IViewObject.h"
#include "game/core/level/PoolController.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/providers/ITargetBuildingProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/services/ITimeProvider.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/monetisation/AnalyticsCounters.h"
#include "game/monetisation/IAdController.h"
#include "game/screens/IUiBallistaViewPresenter.h"
#include "game/screens/hud/IUiJoystickTutorialViewPresenter.h"
#include "game/screens/settings/IUiSettingsOpenViewPresenter.h"
#include "game/ui_framework/ILocalizationProvider.h"

#include "engine/anim/Animator.h"
#include "engine/kernel/Log.h"
#include "engine/scene/ActiveSwitch.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>

namespace game {
namespace {

const char *TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Null covers both an entity without the component and a component whose object is gone; callers
// test the one result.
OcBallista *BallistaOf(const GameEntity &entity) {
    return entity.hasBallista() ? entity.ballista().Data.Get() : nullptr;
}

BuildingView *BuildingOf(const GameEntity &entity) {
    return entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
}

// The ranged settings of the ballista's weapon in hand, or none.
RangeAttackSettings *RangedSettingsOf(const OcBallista &ballista) {
    const OcWeaponSelector *selector = ballista.WeaponSelector();
    const WeaponView *weapon = selector != nullptr ? selector->CurrentWeapon() : nullptr;
    const WeaponData *data = weapon != nullptr ? weapon->WeaponData() : nullptr;
    // The cast gives null for a weapon whose settings are of another kind, so such a weapon gets
    // no arc, no highlights and no table values for bullets.
    return data != nullptr ? dynamic_cast<RangeAttackSettings *>(data->AttackSettings()) : nullptr;
}

glm::vec3 ClosestPointInBox(const BallistaTargetBounds &box, const glm::vec3 &point) {
    // The absolute value keeps the lower corner below the upper one, as the clamp needs. Centre 10
    // with size -4 still gives the range 8 to 12.
    const glm::vec3 half = glm::abs(box.size) * 0.5f;
    return glm::clamp(point, box.center - half, box.center + half);
}

// Normalised linear interpolation along the shorter way, `t` clamped to 0..1.
glm::quat LerpRotation(const glm::quat &from, glm::quat to, float t) {
    t = glm::clamp(t, 0.0f, 1.0f);
    // A quaternion and its negative are the same rotation. A negative dot product means the blend
    // would go the long way round, so the target is negated first.
    if (glm::dot(from, to) < 0.0f)
        to = -to;
    // A weighted sum of two unit quaternions is in general shorter than 1, hence the division. The
    // length test avoids dividing by zero.
    const glm::quat mixed = from * (1.0f - t) + to * t;
    const float length = glm::length(mixed);
    return length > 0.0f ? mixed / length : to;
}

// Both ends flattened to y = 0; the current rotation when they coincide.
glm::quat HorizontalLook(const glm::vec3 &from, const glm::vec3 &to, const glm::quat &current) {
    glm::vec3 direction = to - from;
    // The height difference is dropped so that the ballista turns about the vertical only and does
    // not tilt towards a marker on lower ground.
    direction.y = 0.0f;
    return task_support::LookRotation(direction, current);
}

} // namespace

// The three screen presenters come as pointers and may be null, so each use tests them; the other
// services are references and must outlive this system.
BallistaAddedReactiveSystem::BallistaAddedReactiveSystem(
    GameContext &context, engine::SignalBus &signalBus, GameConfig &gameConfig, ITimeProvider &timeProvider,
    ICurrencyController &currencyController, IInputProvider &inputProvider, IAdController &adController,
    PoolController &poolController, IBuildingsProvider &buildingsProvider,
    IUiSettingsOpenViewPresenter *uiSettingsOpenViewPresenter, ISceneController &sceneController,
    IUiJoystickTutorialViewPresenter *uiJoystickTutorialViewPresenter,
    IUiBallistaViewPresenter *uiBallistaViewPresenter, ICharactersController &charactersController,
    ITargetBuildingProvider &targetBuildingProvider, IBallistaService &ballistaService,
    ILocalizationProvider &localizationProvider, engine::IPreferences &preferences, engine::Scheduler &scheduler,
    engine::TweenRunner &tweens)
    : ReactiveSystem(context.CreateCollector({GameMatcher::Ballista().Added()})), _signalBus(signalBus),
      _gameConfig(gameConfig), _timeProvider(timeProvider), _currencyController(currencyController),
      _inputProvider(inputProvider), _adController(adController), _poolController(poolController),
      _buildingsProvider(buildingsProvider), _uiSettingsOpenViewPresenter(uiSettingsOpenViewPresenter),
      _sceneController(sceneController), _uiJoystickTutorialViewPresenter(uiJoystickTutorialViewPresenter),
      _uiBallistaViewPresenter(uiBallistaViewPresenter), _charactersController(charactersController),
      _targetBuildingProvider(targetBuildingProvider), _ballistaService(ballistaService),
      _localizationProvider(localizationProvider), _preferences(preferences), _scheduler(scheduler), _tweens(tweens) {}

BallistaAddedReactiveSystem::~BallistaAddedReactiveSystem() {
    Dispose();
}

// --- Hooks ---

void BallistaAddedReactiveSystem::Initialize() {
    if (_uiBallistaViewPresenter != nullptr)
        _uiBallistaViewPresenter->OnAttack().Subscribe([this] { Shot(); }).AddTo(_disposable);
    _signalBus.GetStream<SignalPlayersSoldiersOver>()
        .Subscribe([this](const SignalPlayersSoldiersOver &) {
            // The level kind is tested when the signal arrives, while the level-up subscription
            // below is only made on a travel level.
            if (_sceneController.IsTravelLevel())
                SoldiersOver();
        })
        .AddTo(_disposable);
    if (_sceneController.IsTravelLevel())
        _ballistaService.OnLevelUp().Subscribe([this](int32_t level) { LevelUp(level); }).AddTo(_disposable);
}

void BallistaAddedReactiveSystem::Dispose() {
    // Runs when the scope is disposed and again from the destructor, so each step has to bear
    // being repeated.
    _disposable.Dispose();
    _everyUpdateDisposable.Cancel();
    // Nothing of this system may run into a disposed scope.
    for (engine::Tween *tween :
         {&_activateTween, &_sendAnalyticsTween, &_attackButtonReActivateTween, &_salvoTimeoutTween, &_releaseTween})
        tween->Kill();
    *_alive = false;
}

void BallistaAddedReactiveSystem::SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool) {
    // Null until the data is loaded. ActivateBallista writes the time of use into this shared
    // record and logs an error when there is none.
    _gameData = gameData;
}

// --- Set-up ---

bool BallistaAddedReactiveSystem::Filter(GameEntity &entity) {
    // Both components are needed because the set-up writes to the ballista and to its building's
    // view.
    return entity.hasBallista() && entity.hasBuildingView() && !entity.isDestroyed();
}

void BallistaAddedReactiveSystem::Execute(std::vector<GameEntity *> &entities) {
    for (GameEntity *entity : entities)
        Prepare(*entity);
}

void BallistaAddedReactiveSystem::Prepare(GameEntity &entity) {
    OcBallista *ballista = BallistaOf(entity);
    BuildingView *building = BuildingOf(entity);
    if (ballista == nullptr || building == nullptr)
        return;
    // The handlers below live as long as the zone or the building, which may be longer than the
    // entity, so they hold a checked reference instead of a pointer.
    engine::EntityRef<GameEntity> ref(&entity);
    if (TriggerZone *zone = ballista->ActivateTriggerZone()) {
        zone->OnActivate()
            .Subscribe([this, ref](engine::Collider *) {
                if (GameEntity *found = ref.Get())
                    ZoneEnter(*found);
            })
            .AddTo(zone->Lifetime());
        zone->OnDeactivate()
            .Subscribe([this, ref](engine::Collider *) {
                if (GameEntity *found = ref.Get())
                    ZoneExit(*found);
            })
            .AddTo(zone->Lifetime());
    }
    CheckDisplay(entity);
    // On a travel level LevelUp repeats the set-up itself. Elsewhere the building is raised by
    // other means, so its level change has to trigger the set-up.
    if (!_sceneController.IsTravelLevel()) {
        building->OnLevelChange()
            .Subscribe([this, ref](int32_t) {
                if (GameEntity *found = ref.Get())
                    CheckDisplay(*found);
            })
            .AddTo(building->Lifetime());
    }
}

// Needs the ballista and the building to be present, which Prepare checks before the first call.
void BallistaAddedReactiveSystem::CheckDisplay(GameEntity &entity) {
    OcBallista &ballista = *BallistaOf(entity);
    BuildingView &building = *BuildingOf(entity);
    TriggerZone *zone = ballista.ActivateTriggerZone();
    if (_sceneController.IsTravelLevel()) {
        if (building.Level() != 0) {
            if (zone != nullptr && !zone->GameObject().ActiveInHierarchy())
                zone->GameObject().SetActive(true);
            // Must come before the storage display and the activation event, because it fills in
            // the bullet count from the table.
            SetUpBallista(entity);
            if (_uiBallistaViewPresenter != nullptr)
                _uiBallistaViewPresenter->SetBulletStorage(ballista.BulletCount);
            _onBallistaActivate.OnNext(&entity);
        } else {
            SetActive(zone, false);
        }
        SetZoneFill(entity, 0.0f);
        return;
    }
    // Off a travel level the zone stays off, so the ballista cannot be started from it; a built
    // one still gets its look and values.
    SetActive(zone, false);
    if (building.Level() > 0)
        SetUpBallista(entity);
}

// Applies the table row for the ballista's level. The look is switched first, because the
// animator, the weapon's container and the spawn point are all searched for in the current look.
// Called again after each level-up, so it has to bear repetition.
void BallistaAddedReactiveSystem::SetUpBallista(GameEntity &entity) {
    OcBallista &ballista = *BallistaOf(entity);
    BuildingView &building = *BuildingOf(entity);
    BallistaData *table = _gameConfig.GetBallistaData();
    // The row follows the level kept by the ballista service, not the level of the building.
    const BallistaScheme *row = table != nullptr ? table->GetDataByLevel(_ballistaService.BallistaLevel()) : nullptr;
    // Returns before anything is changed, so the ballista keeps the values it had.
    if (row == nullptr) {
        engine::Log::Error(kOwner, "no ballista table row: " + building.GameObject()->Name() + " is not set up");
        return;
    }
    if (LevelView *look = building.LevelView())
        building.SetLevelView(look->GetLevelByNameView(row->BallistaSkin));
    SetUpAnimation(entity, ballista);
    ballista.Damage = row->BallistaAttackValue;
    ballista.BulletCount = row->BallistaShotsNum;
    ballista.CooldownSeconds = _gameConfig.BallistaCooldown();

    engine::Log::Info(kOwner, std::string("call SetWeapon ballistaData is null = ") + TrueFalse(false));
    OcWeaponSelector *selector = ballista.WeaponSelector();
    // The weapon has to be in hand before the ranged settings are asked for, since those are read
    // from the current weapon.
    WeaponView *weapon = selector != nullptr ? selector->SetWeapon(row->BallistaAttackType) : nullptr;
    engine::Log::Info(kOwner, std::string("currentWeapon is null = ") + TrueFalse(weapon == nullptr));
    RangeAttackSettings *ranged = RangedSettingsOf(ballista);
    engine::Log::Info(kOwner, std::string("rangeAttackSettings is null = ") + TrueFalse(ranged == nullptr));
    // The values go into the weapon's own settings, where the highlight radius is later read from.
    if (ranged != nullptr) {
        ranged->SetBulletsCount(row->BulletsCount);
        ranged->SetScatter(row->Scatter);
        ranged->SetSplashRange(row->SplashRange);
    }

    LevelView *look = building.LevelView();
    if (look == nullptr)
        return;
    // A missing part does not stop the set-up: without a root the ballista does not turn, without
    // a container the weapon stays where it is, and without a spawn point no arc is drawn.
    engine::Transform *root = look->GetTransformInShowGeometryByName(ballista.findRootRotate);
    engine::Transform *container = look->GetTransformInShowGeometryByName(ballista.findBombContainer);
    engine::Transform *spawnPoint = look->GetTransformInShowGeometryByName(ballista.findBulletSpawnPoint);
    ballista.RootRotate = root;
    if (weapon != nullptr && container != nullptr) {
        engine::Transform &held = weapon->GetTransform();
        held.SetParent(container, false);
        // Set after the change of parent, so the weapon ends up turned exactly like its container
        // whatever rotation it had before.
        held.SetRotation(container->Rotation());
    }
    building.SetBulletSpawnPont(spawnPoint);
}

void BallistaAddedReactiveSystem::SetUpAnimation(GameEntity &entity, OcBallista &ballista) {
    LevelView *look = BuildingOf(entity)->LevelView();
    engine::Animator *animator = look != nullptr ? look->GetFirstAnimator() : nullptr;
    // A helper already on the animator means an earlier set-up subscribed to it. A second
    // subscription would launch two attacks for one animation event.
    if (animator == nullptr || animator->GameObject().GetComponent<AnimationHelper>() != nullptr)
        return;
    auto &helper = animator->GameObject().AddComponent<AnimationHelper>();
    helper.Initialize(animator, &_poolController, &_signalBus, false);
    helper.RecalculateAttackTime(ballista.attackSpeed, AttackDefaultAnimationName);
    engine::EntityRef<GameEntity> ref(&entity);
    // Bound to the lifetime of the look, because the animator belongs to it and a level-up may
    // switch to another look.
    helper.OnAttackEventFromAnimation().Subscribe([this, ref] { AttackFromAnimation(ref); }).AddTo(look->Lifetime());
    helper.OnDeathEvent()
        .Subscribe([] { engine::Log::Error(kOwner, "DestroyBallista logic not implemented"); })
        .AddTo(look->Lifetime());
    ballista.AnimationHelper = &helper;
}

void BallistaAddedReactiveSystem::LevelUp(int32_t level) {
    for (GameEntity *entity : _buildingsProvider.GetBallista()) {
        BuildingView *building = entity != nullptr ? BuildingOf(*entity) : nullptr;
        if (building == nullptr || BallistaOf(*entity) == nullptr)
            continue;
        // The upgrade receiver raises a building by one itself and needs its
        // upgrade-trigger record; raising it here as well would raise it twice.
        if (building->Level() == level - 1 && entity->hasUpgradeTrigger())
            _signalBus.Fire(SignalStartBuildingUpgrade{entity});
        else
            building->Upgrade(level);
        // Runs whichever way the building was raised, as the damage, shots and skin come from the
        // service's level.
        SetUpBallista(*entity);
    }
}

// --- Cooldown, zone and payment ---

bool BallistaAddedReactiveSystem::CheckCooldown(GameEntity &entity, int64_t &leftTicks) const {
    // True means ready to use. An entity without a ballista counts as ready with no time left, so
    // callers must have checked for the component where it matters.
    const OcBallista *ballista = BallistaOf(entity);
    if (ballista == nullptr) {
        leftTicks = 0;
        return true;
    }
    return IsBallistaOffCooldown(*ballista, _timeProvider.GetUtcTime(), leftTicks);
}

void BallistaAddedReactiveSystem::ZoneEnter(GameEntity &entity) {
    // After the soldiers are gone no new activation may begin; the flag is never cleared in this
    // system.
    if (_isSoldiersOver || !_ballistaService.CanActivateBallista(entity))
        return;
    const OcBallista &ballista = *BallistaOf(entity);
    engine::EntityRef<GameEntity> ref(&entity);
    // Stops a fill still running from an earlier entry; otherwise two would write to the bar and
    // each could complete.
    _activateTween.Kill();
    _activateTween = _tweens
                         .Float(0.0f, 1.0f, ballista.activateZoneDuration,
                                [this, ref](float value) {
                                    if (GameEntity *found = ref.Get())
                                        SetZoneFill(*found, value);
                                })
                         .SetEase(engine::Ease::Linear)
                         .OnComplete([this, ref] {
                             if (GameEntity *found = ref.Get())
                                 FillComplete(*found);
                         });
    int64_t left = 0;
    // A ballista off cooldown is free to use, so there is no offer to report.
    if (CheckCooldown(entity, left))
        return;
    _sendAnalyticsTween.Kill();
    _sendAnalyticsTween =
        _tweens
            .DelayedCall(
                ballista.activateZoneDuration * 0.5f,
                [this] {
                    // Someone holding tickets will pay with one and is not shown an ad, so no
                    // offer is counted. The amount is read now, not on entry.
                    if (_currencyController.GetTicketCurrencyAmount() > 0)
                        return;
                    _signalBus.Fire(SignalAnalyticsCustomSend{"rewarded_offer", EventData{{"place", AdPlacement}}});
                    SendCustomCtr(EUiOfferAction::click);
                })
            .SetIgnoreTimeScale();
}

void BallistaAddedReactiveSystem::ZoneExit(GameEntity &entity) {
    // Both timers stop, so leaving just before the bar is full activates nothing and the next
    // entry starts from zero.
    _activateTween.Kill();
    _sendAnalyticsTween.Kill();
    SetZoneFill(entity, 0.0f);
    _onDeactivateZone.OnNext(&entity);
}

// Picks the payment in a fixed order: free when off cooldown, then a ticket, then a rewarded ad.
// The cooldown is asked again here because it may have run out during the fill.
void BallistaAddedReactiveSystem::FillComplete(GameEntity &entity) {
    SetZoneFill(entity, 0.0f);
    int64_t left = 0;
    if (CheckCooldown(entity, left)) {
        ActivateBallista(entity);
        return;
    }
    if (_currencyController.HasTickets()) {
        _currencyController.SpendTicketReward();
        ActivateBallista(entity);
        return;
    }
    // Reported before availability is known, so a claim is counted even when no ad can be shown.
    SendCustomCtr(EUiOfferAction::claim);
    if (!_adController.IsRewardedAvailable(AdPlacement))
        return;
    engine::EntityRef<GameEntity> ref(&entity);
    // The ad may finish after the scope has been disposed. The callback holds only a weak
    // reference to the flag and touches this system only if the flag still exists and is true.
    std::weak_ptr<bool> alive = _alive;
    _adController.ShowRewarded(
        AdPlacement,
        [this, ref, alive](bool isSuccess) {
            const std::shared_ptr<bool> isAlive = alive.lock();
            GameEntity *found = ref.Get();
            // An ad that was not completed, a disposed system or a lost entity all end without an
            // activation and without the income event.
            if (!isSuccess || !isAlive || !*isAlive || found == nullptr)
                return;
            SendCustomCtr(EUiOfferAction::income);
            ActivateBallista(*found);
        },
        false);
}

// Starts the salvo without asking about payment or cooldown; callers decide that. The time of use
// is set first, so that the subscribers and the save see the new cooldown already running.
void BallistaAddedReactiveSystem::ActivateBallista(GameEntity &entity) {
    OcBallista *ballista = BallistaOf(entity);
    BuildingView *building = BuildingOf(entity);
    if (ballista == nullptr || building == nullptr)
        return;
    ballista->SetLastUsedTime(_timeProvider.GetUtcTime());
    _onActivateZone.OnNext(&entity);
    // Has to be set before StartAttack, because the per-frame aiming and Shot find their ballista
    // through this member.
    _lastActiveBallista = &entity;

    if (_uiSettingsOpenViewPresenter != nullptr)
        _uiSettingsOpenViewPresenter->HidePanel();
    if (_uiBallistaViewPresenter != nullptr) {
        // The button stays hidden until StartAttack accepts presses, which may wait for the
        // joystick help.
        _uiBallistaViewPresenter->ShowAttackButton(false, false);
        _uiBallistaViewPresenter->SetInteractableAttackButton(true);
        _uiBallistaViewPresenter->ShowPanel();
    }

    // Written before the save signal, so the save holds this use. Without a record the error is
    // logged, the save is still requested and the salvo goes on.
    if (_gameData != nullptr && _gameData->LevelVo != nullptr && _gameData->LevelVo->BallistasLastUsedTime != nullptr)
        _gameData->LevelVo->BallistasLastUsedTime->Set(building->Guid(), ballista->LastUsedTime());
    else
        engine::Log::Error(kOwner, "no level record: the use of " + building->GameObject()->Name() + " is not saved");
    _signalBus.Fire(SignalSaveGame{});

    // The open island supplies the marker's zones and its starting point. With no active island,
    // or no point on it, the marker starts where it last stood.
    if (const OcOpenIsland *island = _buildingsProvider.GetActiveOpenIsland()) {
        ballista->SwitchTargetIndicatorMoveZones(island->GetBallistaTargetIndicatorMoveZones());
        const engine::SceneObject *point = island->GetBallistaTargetPoint();
        if (BallistaTargetIndicator *marker = ballista->TargetIndicator(); marker != nullptr && point != nullptr)
            marker->GetTransform().SetPosition(point->GetTransform().Position());
    }

    ballista->SetCamera(ballista->Camera());
    // The camera follows the current look, which may have been replaced since the last activation
    // by a change of skin.
    if (engine::VirtualCamera *camera = ballista->Camera(); camera != nullptr && building->LevelView() != nullptr)
        camera->SetFollow(&building->LevelView()->GetTransform());
    StartAttack(entity);
}

void BallistaAddedReactiveSystem::ActivateAnyBallista() {
    const IBuildingsProvider::EntityList &ballistas = _buildingsProvider.GetBallista();
    // Takes the first ballista in the provider's list and skips zone, cooldown and payment; an
    // empty list does nothing.
    if (!ballistas.empty() && ballistas.front() != nullptr)
        ActivateBallista(*ballistas.front());
}

void BallistaAddedReactiveSystem::CheckShowSendCustomCtr(GameEntity &entity) {
    const BuildingView *building = BuildingOf(entity);
    // An offer exists only on a travel level, at a built ballista, during cooldown and without
    // tickets; in each other case nothing is counted.
    if (!_sceneController.IsTravelLevel() || building == nullptr || building->Level() == 0)
        return;
    int64_t left = 0;
    if (CheckCooldown(entity, left) || _currencyController.HasTickets())
        return;
    // Raised before the event is sent, because SendCustomCtr reads the stored count. The later
    // click, claim and income events read that same counter without raising it.
    AnalyticsCounters::IncrementAdShowCount(_preferences, AdPlacement);
    SendCustomCtr(EUiOfferAction::show);
}

void BallistaAddedReactiveSystem::SoldiersOver() {
    // Set before the zones are switched off, so an entry arriving in between is refused. A salvo
    // already under way is left to finish.
    _isSoldiersOver = true;
    for (GameEntity *entity : _buildingsProvider.GetBallista()) {
        OcBallista *ballista = entity != nullptr ? BallistaOf(*entity) : nullptr;
        if (ballista == nullptr)
            continue;
        SetActive(ballista->ActivateTriggerZone(), false);
        // Stops a fill in progress and empties the bar. It is called for each ballista, so the
        // zone's deactivation event goes out even for one nobody stood at.
        ZoneExit(*entity);
    }
}

void BallistaAddedReactiveSystem::SetZoneFill(GameEntity &entity, float value) {
    const OcBallista *ballista = BallistaOf(entity);
    CanvasMachine *canvas = ballista != nullptr ? ballista->CanvasInfo() : nullptr;
    // The canvas and its bar are optional; without them the zone still works and the fill is
    // merely not shown.
    if (canvas != nullptr && canvas->View.imageProgressBarZone)
        canvas->View.imageProgressBarZone->SetFillAmount(value);
}

void BallistaAddedReactiveSystem::SendCustomCtr(EUiOfferAction action) {
    _signalBus.Fire(SignalAnalyticsCustomSend{
        "custom_ctr", EventData{{"count", AnalyticsCounters::GetAdShowCount(_preferences, AdPlacement)},
                                {"place", kCustomCtrPlace},
                                {"action_type", ToString(action)}}});
}

void BallistaAddedReactiveSystem::ShowFxCreateBullet(const engine::Template *effect, engine::Transform *spawnPoint,
                                                     float lifetime) {
    if (effect == nullptr || spawnPoint == nullptr)
        return;
    // The pool may return nothing, so the copy is tested. It is spawned without a parent and
    // placed afterwards, so it does not move with the ballista.
    if (engine::SceneObject *copy = _poolController.SpawnGameObject(effect, nullptr, lifetime))
        copy->GetTransform().SetPosition(spawnPoint->Position());
}

// --- Salvo ---

void BallistaAddedReactiveSystem::StartAttack(GameEntity &entity) {
    // Resets the counters and opens a new salvo. Whatever is switched on or blocked here is undone
    // in Release, so an addition in one belongs in the other too.
    OcBallista &ballista = *BallistaOf(entity);
    ballista.CurrentBulletCount = ballista.BulletCount;
    ballista.CurrentHitCount = 0;
    // Attacks carry the number they were launched under. Raising it makes Hit drop a late bullet
    // of an earlier salvo instead of counting it for this one.
    ++_salvo;
    _isSalvoComplete = false;
    _salvoTimeoutTween.Kill();
    // A release still waiting from the previous salvo would otherwise hide the panel and free the
    // movement in the middle of this one.
    _releaseTween.Kill();
    _inputProvider.SetMoveBlocked(true);
    SetActive(ballista.Camera(), true);
    SetActive(ballista.TargetIndicator(), true);
    SetActive(ballista.TrajectoryLineRenderer(), true);
    _onAttackStart.OnNext(engine::Unit{});

    // Two running updates would move the marker twice in each frame, so the old one ends before
    // the new one starts.
    _everyUpdateDisposable.Cancel();
    engine::EntityRef<GameEntity> ref(&entity);
    _everyUpdateDisposable = _scheduler.EveryUpdate([this, ref] {
        if (GameEntity *found = ref.Get())
            EveryUpdate(*found);
    });

    auto acceptPresses = [this] {
        if (_uiBallistaViewPresenter == nullptr)
            return;
        _uiBallistaViewPresenter->ActivateAttackButton(true);
        _uiBallistaViewPresenter->ShowAttackButton(true, true);
    };
    // When the tutorial presenter exists it receives the callback and decides when presses are
    // accepted; without it they are accepted at once.
    if (_uiJoystickTutorialViewPresenter != nullptr)
        _uiJoystickTutorialViewPresenter->ActivateScreenHelp(acceptPresses);
    else
        acceptPresses();
}

// Gives the nearest point to the target over all boxes. With boxes spanning 0 to 4 and 6 to 10 on
// one axis, a target at 5.5 goes to 6, so the marker can cross a gap. A target inside a box is at
// distance 0 and stays as it is.
glm::vec3 BallistaAddedReactiveSystem::ClampToBounds(const OcBallista &ballista, const glm::vec3 &target) {
    const std::vector<BallistaTargetBounds> &boxes = ballista.TargetBounds();
    glm::vec3 best = target;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const glm::vec3 point = ClosestPointInBox(boxes[i], target);
        // Squared distances order the same way as real ones, so no root is needed.
        const glm::vec3 offset = point - target;
        const float distance = glm::dot(offset, offset);
        // The first box is taken whatever its distance, which is why the starting value of 0 never
        // competes.
        if (i == 0 || distance < bestDistance) {
            best = point;
            bestDistance = distance;
        }
    }
    return best;
}

void BallistaAddedReactiveSystem::BuildArc(const glm::vec3 &from, const glm::vec3 &to,
                                           const RangeAttackSettings &settings, std::vector<glm::vec3> &points) {
    // Cleared before the early return, so coinciding ends leave an empty line and not the arc of
    // the frame before.
    points.clear();
    const glm::vec3 line = to - from;
    const float distance = glm::length(line);
    // Written as a negation so that a distance that is not a number is turned away as well.
    if (!(distance > 0.0f))
        return;
    const glm::vec3 direction = distance > 0.00001f ? line / distance : glm::vec3(0.0f);
    const float step = distance / kArcSteps;
    for (float s = 0.0f; s <= distance; s += step) {
        // The curve is read at the covered share of the way and scaled by the whole distance. Over
        // 20 units with a value of 0.25 at the middle, that point lies 10 units along and 5 up.
        const float height = distance * settings.AnimationCurve().Evaluate(s / distance);
        points.push_back(from + s * direction + glm::vec3(0.0f, height, 0.0f));
    }
}

void BallistaAddedReactiveSystem::EveryUpdate(GameEntity &entity) {
    // The ballista and marker come from the active one, which Release clears; with none there is
    // nothing to aim.
    GameEntity *active = _lastActiveBallista.Get();
    OcBallista *ballista = active != nullptr ? BallistaOf(*active) : nullptr;
    BallistaTargetIndicator *marker = ballista != nullptr ? ballista->TargetIndicator() : nullptr;
    if (marker == nullptr)
        return;
    const glm::vec3 input = _inputProvider.InputCameraVector();
    engine::Transform &markerTransform = marker->GetTransform();
    if (ballista->TargetBounds().empty()) {
        // This runs each frame, so the missing boxes are logged once and not on every pass.
        if (!_hasLoggedNoBounds) {
            engine::Log::Error(kOwner, "the ballista has no aiming boxes: its marker stays in place");
            _hasLoggedNoBounds = true;
        }
    } else {
        const float dt = _timeProvider.DeltaTime();
        // A speed of 5, a frame of 0.02 seconds and an input of 1 move the marker 0.1 units before
        // it is held inside the boxes.
        const glm::vec3 target = markerTransform.Position() + dt * ballista->speedTargetMove * input;
        markerTransform.SetPosition(ClampToBounds(*ballista, target));
    }
    // Read after the move, so the rotation, the arc and the highlights all use this frame's
    // position.
    const glm::vec3 markerPosition = markerTransform.Position();

    if (engine::Transform *root = ballista->RootRotate.Get()) {
        const glm::quat look = HorizontalLook(root->Position(), markerPosition, root->Rotation());
        // Each frame covers a share of the remaining angle: speed 5 at 0.02 seconds is 10 percent.
        // The turn slows as it nears the marker, and a long frame cannot overshoot because the
        // share is clamped to 1.
        root->SetRotation(
            LerpRotation(root->Rotation(), look, ballista->speedBallistaRotate * _timeProvider.DeltaTime()));
    }

    const RangeAttackSettings *ranged = RangedSettingsOf(*ballista);
    const BuildingView *building = BuildingOf(entity);
    const engine::Transform *spawnPoint = building != nullptr ? building->BulletSpawnPoint() : nullptr;
    if (ranged != nullptr && spawnPoint != nullptr) {
        BuildArc(spawnPoint->Position(), markerPosition, *ranged, _trajectoryPoints);
        if (engine::LineRenderer *line = ballista->TrajectoryLineRenderer())
            line->points.assign(_trajectoryPoints.begin(), _trajectoryPoints.end());
    }

    // The button shows only while the input is exactly zero, that is, while the marker is not
    // being steered. Testing its active state keeps a button switched off after a shot from being
    // brought back here.
    if (ballista->CurrentBulletCount > 0 && _uiBallistaViewPresenter != nullptr &&
        _uiBallistaViewPresenter->IsAttackButtonActive())
        _uiBallistaViewPresenter->ShowAttackButton(input == glm::vec3(0.0f), true);

    if (ranged != nullptr)
        UpdateHighlights(markerPosition, ranged->SplashRange());
}

void BallistaAddedReactiveSystem::UpdateHighlights(const glm::vec3 &marker, float radius) {
    for (CharacterView *character : _charactersController.GetTargets(false)) {
        if (character == nullptr)
            continue;
        // The distance is taken in three dimensions and must be smaller than the radius, so a
        // target exactly on the edge is left unlit.
        const bool isInside = glm::distance(character->GetTransform().Position(), marker) < radius;
        // The highlight is switched only when the state changes, not on each frame a target stays
        // inside.
        if (isInside && !character->IsHighlight())
            character->HighlightOn();
        else if (!isInside && character->IsHighlight())
            character->HighlightOff();
    }
    for (OcBuildingTarget *target : _targetBuildingProvider.GetEnemyTarget(true)) {
        // The distance is measured from the target component, but the highlight belongs to the
        // building found through its entity, so a target without one is skipped.
        GameEntity *owner = target != nullptr ? target->Entity() : nullptr;
        BuildingView *building = owner != nullptr ? BuildingOf(*owner) : nullptr;
        if (building == nullptr)
            continue;
        const bool isInside = glm::distance(target->GetTransform().Position(), marker) < radius;
        if (isInside && !building->IsHighlight)
            building->HighlightOn();
        else if (!isInside && building->IsHighlight)
            building->HighlightOff();
    }
}

// Needed at release because the per-frame update that would switch these off no longer runs.
void BallistaAddedReactiveSystem::ClearHighlights() {
    for (OcBuildingTarget *target : _targetBuildingProvider.GetEnemyTarget(true)) {
        GameEntity *owner = target != nullptr ? target->Entity() : nullptr;
        BuildingView *building = owner != nullptr ? BuildingOf(*owner) : nullptr;
        if (building != nullptr && building->IsHighlight)
            building->HighlightOff();
    }
    for (CharacterView *character : _charactersController.GetTargets(false)) {
        if (character != nullptr && character->IsHighlight())
            character->HighlightOff();
    }
}

// Spends one shot at the press and starts the animation; the attack itself is launched by
// AttackFromAnimation when the animation's event comes.
void BallistaAddedReactiveSystem::Shot() {
    GameEntity *entity = _lastActiveBallista.Get();
    OcBallista *ballista = entity != nullptr ? BallistaOf(*entity) : nullptr;
    // A press with no shot left would fire past the salvo.
    if (ballista == nullptr || ballista->CurrentBulletCount <= 0)
        return;
    _attackButtonReActivateTween.Kill();
    if (_uiBallistaViewPresenter != nullptr) {
        // The button is off until the timer below, which keeps presses apart by the ballista's
        // reactivation time.
        _uiBallistaViewPresenter->ActivateAttackButton(false);
        _uiBallistaViewPresenter->SetInteractableAttackButton(false);
        // Gets the count before it is lowered, so a salvo of three passes 3, then 2, then 1.
        _uiBallistaViewPresenter->RemoveFromBulletStorage(ballista->CurrentBulletCount);
    }
    if (engine::FeedbackPlayer *feedback = ballista->feedbackShot.Get())
        feedback->PlayFeedbacks();

    if (LevelView *look = BuildingOf(*entity)->LevelView())
        look->SetAnimationTrigger(kTriggerAttack);
    engine::EntityRef<GameEntity> ref(entity);
    _attackButtonReActivateTween = _tweens
                                       .DelayedCall(ballista->attackButtonReActivateDuration,
                                                    [this, ref] {
                                                        GameEntity *found = ref.Get();
                                                        OcBallista *shooter = found ? BallistaOf(*found) : nullptr;
                                                        // The count is read when the timer fires. After the
                                                        // last shot it is 0, so the button stays off for the
                                                        // rest of the salvo.
                                                        if (shooter == nullptr || shooter->CurrentBulletCount <= 0 ||
                                                            _uiBallistaViewPresenter == nullptr)
                                                            return;
                                                        _uiBallistaViewPresenter->ActivateAttackButton(true);
                                                        _uiBallistaViewPresenter->SetInteractableAttackButton(true);
                                                    })
                                       .SetIgnoreTimeScale();
    ballista->CurrentBulletCount -= 1;
    // While shots remain the salvo stays open; what follows belongs to the last press alone.
    if (ballista->CurrentBulletCount > 0)
        return;
    if (_uiBallistaViewPresenter != nullptr) {
        _uiBallistaViewPresenter->ActivateAttackButton(false);
        _uiBallistaViewPresenter->ShowAttackButton(false, true);
    }
    // A dropped hit (no attack event, a swallowed trigger) must not keep the
    // salvo, the blocked leader and the defeat countdown waiting for ever.
    const uint32_t salvo = _salvo;
    // Counted from the last press, so a player who takes long to aim between shots is not cut off.
    // It runs without the time scale, so slowed time does not stretch it.
    _salvoTimeoutTween =
        _tweens
            .DelayedCall(kSalvoTimeoutSeconds + ballista->attackSpeed,
                         [this, ref, salvo] {
                             GameEntity *found = ref.Get();
                             OcBallista *shooter = found ? BallistaOf(*found) : nullptr;
                             // Does nothing if another salvo has begun, if the hits have all come
                             // or if the ballista is gone.
                             if (salvo != _salvo || _isSalvoComplete || shooter == nullptr)
                                 return;
                             engine::Log::WarningF(kOwner, "the salvo ends without all its hits: {0} of {1} came",
                                                   shooter->CurrentHitCount, shooter->BulletCount);
                             SalvoComplete(*found);
                         })
            .SetIgnoreTimeScale();
}

void BallistaAddedReactiveSystem::AttackFromAnimation(const engine::EntityRef<GameEntity> &ref) {
    GameEntity *entity = ref.Get();
    OcBallista *ballista = entity != nullptr ? BallistaOf(*entity) : nullptr;
    BuildingView *building = entity != nullptr ? BuildingOf(*entity) : nullptr;
    if (ballista == nullptr || building == nullptr || ballista->TargetIndicator() == nullptr)
        return;
    const OcWeaponSelector *selector = ballista->WeaponSelector();
    const WeaponView *weapon = selector != nullptr ? selector->CurrentWeapon() : nullptr;
    IAttackSettings *settings =
        weapon != nullptr && weapon->WeaponData() != nullptr ? weapon->WeaponData()->AttackSettings() : nullptr;
    // The shot was already spent at the press but will bring no hit, so the hit count cannot be
    // completed and the timeout has to end the salvo.
    if (settings == nullptr) {
        engine::Log::Error(kOwner, "the ballista's weapon has no attack settings: the shot is lost");
        return;
    }
    const uint32_t salvo = _salvo;
    std::weak_ptr<bool> alive = _alive;
    // The marker is passed as the target at the moment of the animation event, not of the press,
    // so aiming in between still counts.
    settings->Attack(
        *building, *ballista->TargetIndicator(), static_cast<float>(ballista->Damage),
        [this, ref, salvo, alive](const HitData &hit) {
            // Bullets may land after this system is disposed, so the flag is checked before the
            // call reaches it.
            const std::shared_ptr<bool> isAlive = alive.lock();
            if (isAlive && *isAlive)
                Hit(ref, salvo, hit);
        },
        nullptr);
}

void BallistaAddedReactiveSystem::Hit(const engine::EntityRef<GameEntity> &ref, uint32_t salvo, const HitData &hit) {
    GameEntity *entity = ref.Get();
    OcBallista *ballista = entity != nullptr ? BallistaOf(*entity) : nullptr;
    // Drops hits of an older salvo and hits arriving after the timeout has ended this one, so
    // neither can pay experience again.
    if (ballista == nullptr || salvo != _salvo || _isSalvoComplete)
        return;
    ballista->CurrentHitCount += 1;
    if (engine::FeedbackPlayer *feedback = ballista->feedbackBulletHit.Get())
        feedback->PlayFeedbacks();
    if (ballista->shouldShowDamagePopup && ballista->TargetIndicator() != nullptr)
        _signalBus.Fire(SignalShowMultiplyDamageIndicator{hit, ballista->TargetIndicator()->GetTransform().Position()});
    // One hit report is expected for each shot: a count of 3 completes on the third, whatever
    // number of bullets the table gives one attack.
    if (ballista->CurrentHitCount == ballista->BulletCount)
        SalvoComplete(*entity);
}

void BallistaAddedReactiveSystem::SalvoComplete(GameEntity &entity) {
    // Set before anything else, so that a late hit or the timeout cannot complete the same salvo
    // twice.
    _isSalvoComplete = true;
    _salvoTimeoutTween.Kill();
    const float duration = _gameConfig.BallistaAfterAttackDuration();
    // Experience is paid at once, and its bar moves over the same duration that the release waits,
    // so the player sees it before the camera returns.
    ShowExperience(*BallistaOf(entity), duration);
    engine::EntityRef<GameEntity> ref(&entity);
    _releaseTween = _tweens.DelayedCall(duration, [this, ref] { Release(ref); }).SetIgnoreTimeScale();
}

// Ends the salvo even if the ballista is gone: its own parts are skipped, but the screens, the
// movement and the subscribers are still released.
void BallistaAddedReactiveSystem::Release(const engine::EntityRef<GameEntity> &ref) {
    GameEntity *entity = ref.Get();
    OcBallista *ballista = entity != nullptr ? BallistaOf(*entity) : nullptr;
    if (ballista != nullptr)
        ballista->ResetCamera();
    if (_uiBallistaViewPresenter != nullptr)
        _uiBallistaViewPresenter->HidePanel();
    if (_uiSettingsOpenViewPresenter != nullptr)
        _uiSettingsOpenViewPresenter->ShowPanel();
    if (ballista != nullptr)
        HideExperience(*ballista);
    // Shows a full storage again, ready for the next activation.
    if (_uiBallistaViewPresenter != nullptr && ballista != nullptr)
        _uiBallistaViewPresenter->SetBulletStorage(ballista->BulletCount);
    // Stopped before the highlights are cleared, as another update would light them up again
    // around the marker.
    _everyUpdateDisposable.Cancel();
    ClearHighlights();
    _lastActiveBallista = nullptr;
    if (ballista != nullptr) {
        SetActive(ballista->Camera(), false);
        SetActive(ballista->TargetIndicator(), false);
        SetActive(ballista->TrajectoryLineRenderer(), false);
    }
    _inputProvider.SetMoveBlocked(false);
    // Sent last, so a subscriber finds no active ballista and the movement already free.
    _onAttackComplete.OnNext(engine::Unit{});
}

// Shows the bar and pays the experience. A missing panel only leaves out the display; the currency
// is added all the same.
void BallistaAddedReactiveSystem::ShowExperience(OcBallista &ballista, float duration) {
    UiBallistaLevelView *view = ballista.UiBallistaLevelView();
    if (view != nullptr) {
        view->GameObject().SetActive(true);
        // All three parts are hidden first, so nothing from the previous salvo remains and one of
        // them is switched on below.
        for (auto *part : {&view->progressBarXpRoot, &view->progressBarXpNextLevelRoot, &view->progressBarMaxLevel})
            if (*part)
                (*part)->SetActive(false);
    }
    int32_t bound = 0;
    const int32_t level = _ballistaService.GetLevelByXp(bound);
    // At the top level the method ends here, so no further experience is paid.
    if (level >= _gameConfig.BallistaMaxLevel()) {
        if (view != nullptr && view->progressBarMaxLevel)
            view->progressBarMaxLevel->SetActive(true);
        if (view != nullptr && view->textMaxLevelXp)
            view->textMaxLevelXp->SetText(std::to_string(level));
        return;
    }
    BallistaData *table = _gameConfig.GetBallistaData();
    const BallistaScheme *row = table != nullptr ? table->GetDataByLevel(level) : nullptr;
    // A missing table row counts as a gain of 0, and the salvo still ends normally.
    const int32_t gain = row != nullptr ? row->BallistaXPAdd : 0;
    const int32_t current = _ballistaService.GetDifferenceXp();
    const CurrencyData *currency = _currencyController.GetBallistaXpCurrencyData();
    if (view != nullptr) {
        // A top row without a next requirement reads as full.
        const float share = bound > 0 ? static_cast<float>(current) / static_cast<float>(bound) : 1.0f;
        // Both bars start from the old share, so the gain shows up as a movement away from it.
        for (engine::ObjectRef<engine::Slider> *slider : {&view->sliderXp, &view->sliderAddXp})
            if (*slider)
                (*slider)->SetValue(share);
        // With 30 of 100 and a gain of 20 the bar runs from 0.3 to 0.5. With 80 and a gain of 20
        // the bound is reached, so the next-level part is shown instead.
        if (current + gain < bound) {
            if (view->progressBarXpRoot)
                view->progressBarXpRoot->SetActive(true);
            if (view->textLevelXp)
                view->textLevelXp->SetText(std::to_string(level));
            const std::string caption =
                currency != nullptr ? _localizationProvider.Get(currency->GetCaptionForLocalize(), {}) : "";
            if (view->textProgressXp)
                view->textProgressXp->SetText(engine::Log::Format("+{0} {1}", gain, caption));
            const float target = static_cast<float>(current + gain) / static_cast<float>(bound);
            engine::ObjectRef<UiBallistaLevelView> panel(view);
            // The link ties the movement to the panel, so it does not go on once the panel has
            // been destroyed.
            auto isAlive = [panel] { return panel.Get() != nullptr; };
            auto slide = [this, duration, target, isAlive](engine::ObjectRef<engine::Slider> slider) {
                if (!slider)
                    return;
                _tweens
                    .Float(slider->Value(), target, duration,
                           [slider](float value) {
                               if (slider)
                                   slider->SetValue(value);
                           })
                    .SetLink(isAlive);
            };
            slide(view->sliderAddXp);
            engine::ObjectRef<engine::Slider> before = view->sliderXp;
            // The second bar follows later and for just as long: with a duration of 2 seconds it
            // starts after 0.6. In between, the gap between the two bars shows the gain.
            _tweens.DelayedCall(duration * 0.3f, [slide, before] { slide(before); })
                .SetIgnoreTimeScale()
                .SetLink(isAlive);
        } else {
            if (view->progressBarXpNextLevelRoot)
                view->progressBarXpNextLevelRoot->SetActive(true);
            if (view->textNextLevelXp)
                view->textNextLevelXp->SetText(std::to_string(level));
        }
    }
    if (currency == nullptr) {
        engine::Log::Error(kOwner, "no ballista-experience currency: the salvo's experience is lost");
        return;
    }
    // Paid only after the bars have been set from the old amounts, so the gain is not shown on top
    // of itself.
    _currencyController.AddCurrency(std::make_shared<CurrencyAmount>(currency, gain), true, false, false);
}

void BallistaAddedReactiveSystem::HideExperience(OcBallista &ballista) {
    UiBallistaLevelView *view = ballista.UiBallistaLevelView();
    if (view == nullptr)
        return;
    engine::Animator *animator = view->animator.Get();
    // The trigger is set only if the animator has it, since the panel's parameter name is free
    // text.
    if (animator != nullptr && AnimationHelperStatic::HasParameter(animator, view->triggerHide))
        animator->SetTrigger(view->triggerHide);
    // Taken even when there is no animator; a length of 0 or less then hides the panel at once
    // instead of waiting for a clip.
    const float length = AnimationHelperStatic::GetAnimationDuration(animator, view->clipNameHide);
    engine::ObjectRef<UiBallistaLevelView> panel(view);
    // Holds a checked reference, because the panel may be destroyed while its closing clip plays.
    auto hide = [panel] {
        if (panel)
            panel->GameObject().SetActive(false);
    };
    if (length <= 0.0f)
        hide();
    else
        _tweens.DelayedCall(length, hide).SetLink([panel] { return panel.Get() != nullptr; });
}

} // namespace game
