#pragma once
// Runs the level's ballistas: sets each one up from the ballista level, fills
// its zone while the leader stands in it, pays a cooling ballista with a
// ticket or a rewarded ad, saves the use time and runs the salvo: aiming the
// marker with the joystick, one shot per press, experience once every shot
// has hit, then the release.

#include "game/battle/ballista/IBallistaAddedReactiveSystem.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/scenes/ISetLoadedData.h"
#include "game/screens/common/EUiOfferAction.h"

#include "engine/di/Hooks.h"
#include "engine/ecs/ReactiveSystem.h"
#include "engine/kernel/Scheduler.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class IPreferences;
class SignalBus;
class Template;
class Transform;
} // namespace engine

namespace game {

class GameConfig;
class GameContext;
struct GameDataVo;
struct HitData;
class IAdController;
class IBallistaService;
class IBuildingsProvider;
class ICharactersController;
class ICurrencyController;
class IInputProvider;
class ILocalizationProvider;
class ISceneController;
class ITargetBuildingProvider;
class ITimeProvider;
class IUiBallistaViewPresenter;
class IUiJoystickTutorialViewPresenter;
class IUiSettingsOpenViewPresenter;
class OcBallista;
class PoolController;
class RangeAttackSettings;

class BallistaAddedReactiveSystem final : public engine::ReactiveSystem<GameEntity>,
                                          public IBallistaAddedReactiveSystem,
                                          public ISetLoadedData,
                                          public engine::IInitializable,
                                          public engine::IDisposable {
public:
    static constexpr const char *kOwner = "BallistaAddedReactiveSystem";
    static constexpr const char *AdPlacement = "ad_rewarded_ballista_refresh";
    static constexpr const char *AttackDefaultAnimationName = "Ballista Attack";
    static constexpr const char *kCustomCtrPlace = "none_ad_rewarded_ballista_refresh";
    static constexpr const char *kTriggerAttack = "attack";
    // Steps of the arc over its distance.
    static constexpr float kArcSteps = 50.0f;
    // A salvo whose hits never all come ends this long (plus the attack
    // time) after its last shot, in unscaled seconds.
    static constexpr float kSalvoTimeoutSeconds = 5.0f;

    // The three screens are optional: a level without the main canvas has none.
    BallistaAddedReactiveSystem(GameContext &context, engine::SignalBus &signalBus, GameConfig &gameConfig,
                                ITimeProvider &timeProvider, ICurrencyController &currencyController,
                                IInputProvider &inputProvider, IAdController &adController,
                                PoolController &poolController, IBuildingsProvider &buildingsProvider,
                                IUiSettingsOpenViewPresenter *uiSettingsOpenViewPresenter,
                                ISceneController &sceneController,
                                IUiJoystickTutorialViewPresenter *uiJoystickTutorialViewPresenter,
                                IUiBallistaViewPresenter *uiBallistaViewPresenter,
                                ICharactersController &charactersController,
                                ITargetBuildingProvider &targetBuildingProvider, IBallistaService &ballistaService,
                                ILocalizationProvider &localizationProvider, engine::IPreferences &preferences,
                                engine::Scheduler &scheduler, engine::TweenRunner &tweens);
    ~BallistaAddedReactiveSystem() override;
    using ReactiveSystem::Execute;

    // Hooks.
    void Initialize() override;
    void Dispose() override;
    void SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool useDefaultData) override;

    // IBallistaAddedReactiveSystem
    bool IsInAttackProcess() const override { return _everyUpdateDisposable.IsActive(); }
    engine::Observable<engine::Unit> OnAttackStart() const override { return _onAttackStart.AsObservable(); }
    engine::Observable<GameEntity *> OnBallistaActivateOnMap() const override {
        return _onBallistaActivate.AsObservable();
    }
    engine::Observable<engine::Unit> OnAttackComplete() const override { return _onAttackComplete.AsObservable(); }
    bool CheckCooldown(GameEntity &entity, int64_t &leftTicks) const override;
    void ActivateAnyBallista() override;
    void CheckShowSendCustomCtr(GameEntity &entity) override;

    // A ballista was activated; the leader left a ballista zone.
    engine::Observable<GameEntity *> OnActivateZone() const { return _onActivateZone.AsObservable(); }
    engine::Observable<GameEntity *> OnDeactivateZone() const { return _onDeactivateZone.AsObservable(); }
    // A copy of `effect` at the spawn point for `lifetime` seconds; both must be given.
    void ShowFxCreateBullet(const engine::Template *effect, engine::Transform *spawnPoint, float lifetime);

    // The aiming step's pieces, also used by the benchmark.
    // The point of the boxes nearest to `target`; the first box wins ties.
    static glm::vec3 ClampToBounds(const OcBallista &ballista, const glm::vec3 &target);
    // The arc from `from` to `to` into `points` (cleared first).
    static void BuildArc(const glm::vec3 &from, const glm::vec3 &to, const RangeAttackSettings &settings,
                         std::vector<glm::vec3> &points);
    const std::vector<glm::vec3> &TrajectoryPoints() const { return _trajectoryPoints; }
    // One aiming step of the running salvo.
    void EveryUpdate(GameEntity &entity);

protected:
    bool Filter(GameEntity &entity) override;
    void Execute(std::vector<GameEntity *> &entities) override;

private:
    // Set-up.
    void Prepare(GameEntity &entity);
    void CheckDisplay(GameEntity &entity);
    void SetUpBallista(GameEntity &entity);
    void SetUpAnimation(GameEntity &entity, OcBallista &ballista);
    void SetUpWeapon(GameEntity &entity, OcBallista &ballista);
    void LevelUp(int32_t level);

    // Zone and payment.
    void ZoneEnter(GameEntity &entity);
    void ZoneExit(GameEntity &entity);
    void FillComplete(GameEntity &entity);
    void ActivateBallista(GameEntity &entity);
    void SoldiersOver();
    void SetZoneFill(GameEntity &entity, float value);
    void SendCustomCtr(EUiOfferAction action);

    // Salvo.
    void StartAttack(GameEntity &entity);
    void Shot();
    void AttackFromAnimation(const engine::EntityRef<GameEntity> &ref);
    void Hit(const engine::EntityRef<GameEntity> &ref, uint32_t salvo, const HitData &hit);
    void SalvoComplete(GameEntity &entity);
    void Release(const engine::EntityRef<GameEntity> &ref);
    void ShowExperience(OcBallista &ballista, float duration);
    void HideExperience(OcBallista &ballista);
    void UpdateHighlights(const glm::vec3 &marker, float radius);
    void ClearHighlights();

    engine::EntityRef<GameEntity> _lastActiveBallista;
    engine::CallHandle _everyUpdateDisposable;
    engine::Tween _activateTween;
    engine::Tween _sendAnalyticsTween;
    engine::Tween _attackButtonReActivateTween;
    engine::Tween _salvoTimeoutTween;
    engine::Tween _releaseTween;
    std::vector<glm::vec3> _trajectoryPoints; // reused every frame
    std::shared_ptr<GameDataVo> _gameData;
    engine::Subject<engine::Unit> _onAttackStart;
    engine::Subject<engine::Unit> _onAttackComplete;
    engine::Subject<GameEntity *> _onBallistaActivate;
    engine::Subject<GameEntity *> _onActivateZone;
    engine::Subject<GameEntity *> _onDeactivateZone;
    engine::CompositeDisposable _disposable;
    // Counts salvos so that a hit of an ended one no longer counts.
    uint32_t _salvo = 0;
    bool _isSalvoComplete = false;
    bool _isSoldiersOver = false;
    bool _hasLoggedNoBounds = false;
    // Read by callbacks that may come after disposal (ads, bullets).
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

    engine::SignalBus &_signalBus;
    GameConfig &_gameConfig;
    ITimeProvider &_timeProvider;
    ICurrencyController &_currencyController;
    IInputProvider &_inputProvider;
    IAdController &_adController;
    PoolController &_poolController;
    IBuildingsProvider &_buildingsProvider;
    IUiSettingsOpenViewPresenter *_uiSettingsOpenViewPresenter;
    ISceneController &_sceneController;
    IUiJoystickTutorialViewPresenter *_uiJoystickTutorialViewPresenter;
    IUiBallistaViewPresenter *_uiBallistaViewPresenter;
    ICharactersController &_charactersController;
    ITargetBuildingProvider &_targetBuildingProvider;
    IBallistaService &_ballistaService;
    ILocalizationProvider &_localizationProvider;
    engine::IPreferences &_preferences;
    engine::Scheduler &_scheduler;
    engine::TweenRunner &_tweens;
};

} // namespace game
