/*
 * Each step waits for a battle or army event and calls Complete when its goal is reached. Most of
 * them do their work in ActivateStep: they test for missing targets, complete early if the goal is
 * already met, and otherwise place a marker and subscribe through Disposable(). Construct must
 * come first, because it stores the services that activation uses without a null test. The
 * level-ending step differs, as it subscribes during Construct into a container of its own and
 * releases that in OnDestroy.
 */
#include "game/guidance/tutorial/TsBattleSteps.h"

#include "game/battle/formations/Squad.h"
#include "game/battle/formations/SquadFormationBase.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcProductionAdvancedCharacter.h"
#include "game/buildings/zones/StartBattleTriggerZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/CharacterData.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/signals/LevelSignals.h"
#include "game/guidance/missions/ITargetIndicatorsController.h"
#include "game/guidance/missions/TargetIndicatorView.h"
#include "game/screens/IUiBattleActivateMapViewPresenter.h"
#include "game/screens/battle/UiBattleActivateViewPresenter.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"

namespace game {

void TsAttackSquad::Construct(ITargetIndicatorsController &targetIndicatorsController,
                              ICharactersController &charactersController) {
    SetIndicators(targetIndicatorsController);
    _charactersController = &charactersController;
}

void TsAttackSquad::ActivateStep() {
    Squad *squad = targetSquad.Get();
    // Without a squad the step only logs: it makes no marker, subscribes to nothing and does not
    // complete itself.
    if (squad == nullptr) {
        engine::Log::Warning("", "problem in AttackSquad targetSquad is null");
        return;
    }
    // A squad that is already beaten must be caught here, because no later death in it would come
    // to complete the step.
    if (_charactersController->GetCharactersEnemyInSquad(squad).empty()) {
        Complete();
        return;
    }
    CreateIndicator(squad->GetTransform());
    // The registry drops a dead enemy from its lists before it reports the death.
    Disposable().Add(_charactersController->OnDeathCharacter().Subscribe([this](CharacterView *dead) {
        // The squad is looked up again at each death, since it may be gone by then. Because the
        // list is already updated, the last death sees it empty: of two enemies, the first death
        // leaves one and the second leaves none, which completes the step.
        Squad *target = targetSquad.Get();
        if (dead == nullptr || !dead->IsEnemy() || target == nullptr || dead->GetSquad() != target)
            return;
        if (_charactersController->GetCharactersEnemyInSquad(target).empty())
            Complete();
    }));
    // This second listener looks at the whole enemy side and needs no squad, so it still works
    // when the squad reference has become empty.
    Disposable().Add(_charactersController->OnDeathCharacter().Subscribe([this](CharacterView *dead) {
        if (dead != nullptr && dead->IsEnemy() && _charactersController->Enemies().empty())
            Complete();
    }));
}

void TsBattleActivate::Construct(ITargetIndicatorsController &targetIndicatorsController,
                                 UiBattleActivateViewPresenter &uiBattleActivateViewPresenter,
                                 IUiBattleActivateMapViewPresenter &uiBattleActivateMapViewPresenter) {
    SetIndicators(targetIndicatorsController);
    _uiBattleActivateViewPresenter = &uiBattleActivateViewPresenter;
    _uiBattleActivateMapViewPresenter = &uiBattleActivateMapViewPresenter;
}

void TsBattleActivate::ActivateStep() {
    engine::Transform *target = targetIndicator.Get();
    if (target == nullptr) {
        engine::Log::Warning("", "problem in targetIndicator is null " + Name());
        return;
    }
    // A start that has already happened is asked for before subscribing; the streams below are
    // only used for starts still to come.
    if (_uiBattleActivateViewPresenter->HasActivate()) {
        Complete();
        return;
    }
    // The marker is hidden while the map view is shown and comes back when it hides. These
    // handlers may run with no marker present, which ShowIndicator tolerates.
    Disposable().Add(_uiBattleActivateMapViewPresenter->OnShow().Subscribe([this] { ShowIndicator(false); }));
    Disposable().Add(_uiBattleActivateMapViewPresenter->OnHide().Subscribe([this] { ShowIndicator(true); }));
    CreateIndicator(*target);
    auto started = isTravel ? _uiBattleActivateViewPresenter->OnTravelActivate()
                            : _uiBattleActivateViewPresenter->OnBattleActivate();
    Disposable().Add(started.Subscribe([this] { Complete(); }));
}

// Only the marker's object is switched on or off. The step's subscriptions stay in place, so it
// can complete while the marker is hidden.
void TsBattleActivate::ShowIndicator(bool value) {
    if (TargetIndicatorView *indicator = Indicator())
        indicator->GameObject().SetActive(value);
}

void TsCompleteLevel::Construct(engine::SignalBus &signalBus, ITargetIndicatorsController &targetIndicatorsController) {
    _signalBus = &signalBus;
    _targetIndicatorsController = &targetIndicatorsController;
    // Subscribing here and not in ActivateStep lets a win count even if this step has not been
    // activated yet. A lost battle is ignored.
    _disposable.Add(signalBus.GetStream<SignalBattleComplete>().Subscribe([this](const SignalBattleComplete &battle) {
        if (battle.IsWin)
            BattleWon();
    }));
    if (TriggerZone *zone = completeTriggerZone.Get())
        _disposable.Add(zone->OnActivate().Subscribe([this] { Complete(); }));
}

// The marker is requested from the controller directly, not through the step's own
// CreateIndicator. A missing zone only costs the marker: the signal is fired either way.
void TsCompleteLevel::BattleWon() {
    if (TriggerZone *zone = completeTriggerZone.Get())
        _targetIndicatorsController->CreateIndicator(zone->GetTransform());
    _signalBus->Fire(SignalCompleteTutorialSteps{this});
}

void TsCompleteLevel::OnDestroy() {
    // The handlers in this container capture this, so they must be released before the object goes
    // away.
    _disposable.Dispose();
    TsIndicatorStep::OnDestroy();
}

void TsSquadPlayerActivate::Construct(ITargetIndicatorsController &targetIndicatorsController,
                                      ICharactersController &charactersController,
                                      IBuildingsProvider &buildingsProvider) {
    SetIndicators(targetIndicatorsController);
    _charactersController = &charactersController;
    _buildingsProvider = &buildingsProvider;
}

// The first entry with a living view, a barracks and a level above 0 decides the result. With
// levels 0, 2 and 1 the second is taken, and if it has no formation the answer is null without
// trying the third.
engine::Transform *TsSquadPlayerActivate::FindMarkerTarget() const {
    for (GameEntity *entity : _buildingsProvider->GetProductionsAdvanceCharacter()) {
        if (entity == nullptr || !entity->hasBuildingView() || !entity->hasProductionAdvancedCharacter())
            continue;
        const BuildingView *building = entity->buildingView().BuildingView.Get();
        const OcProductionAdvancedCharacter *barracks = entity->productionAdvancedCharacter().Data.Get();
        if (building == nullptr || barracks == nullptr || building->Level() <= 0)
            continue;
        SquadFormationBase *formation = barracks->GetSquadFormation();
        return formation != nullptr ? &formation->GetTransform() : nullptr;
    }
    return nullptr;
}

bool TsSquadPlayerActivate::IsTargetSoldier(const CharacterView &character) const {
    if (character.IsEnemy())
        return false;
    // With no target type set and other types not allowed, no character matches, so the count
    // stays at 0.
    return canUseOtherCharacterType ||
           (targetCharacter != nullptr && character.CharacterDataId() == targetCharacter->Id());
}

int32_t TsSquadPlayerActivate::CountSoldiers() const {
    const ICharactersController::CharacterList &players = _charactersController->Players();
    // One is taken off for the leader, who is in the list of players too: 5 players give 4
    // soldiers, just enough for the default goal. The size is made signed first, so an empty list
    // gives -1 and not a huge number.
    if (canUseOtherCharacterType)
        return static_cast<int32_t>(players.size()) - 1;
    int32_t count = 0;
    for (const engine::ObjectRef<CharacterView> &player : players)
        if (const CharacterView *character = player.Get(); character != nullptr && IsTargetSoldier(*character))
            ++count;
    return count;
}

void TsSquadPlayerActivate::ActivateStep() {
    engine::Transform *target = FindMarkerTarget();
    // With no barracks to point at, the step completes at once, whatever number of soldiers
    // exists.
    if (target == nullptr) {
        engine::Log::Error("", "TsSquadPlayerActivate error not found produce zone");
        Complete();
        return;
    }
    CreateIndicator(*target);
    // Only the first zone that is not for travel is used; later ones are not listened to.
    if (engine::SceneManager *scenes = GameObject().Manager())
        for (StartBattleTriggerZone *zone : scenes->FindObjectsOfType<StartBattleTriggerZone>(true))
            if (!zone->IsZoneTravel()) {
                _startBattleTriggerZone = zone;
                break;
            }
    // Entering the zone is a second way to finish. It needs just one player besides the leader, of
    // whatever type, and does not look at countTargetCharacters.
    if (StartBattleTriggerZone *zone = _startBattleTriggerZone.Get())
        Disposable().Add(zone->OnActivate().Subscribe([this] {
            if (static_cast<int32_t>(_charactersController->Players().size()) - 1 > 0)
                Complete();
        }));
    // The count is taken even when it may not complete the step, as it is the starting value for
    // the creations below. With a goal of 4, 5 soldiers present and shouldCheckOnActivate off, the
    // step waits for one more creation and completes at 6.
    const int32_t count = CountSoldiers();
    if (shouldCheckOnActivate && count >= countTargetCharacters) {
        Complete();
        return;
    }
    _createdCharacters = count;
    Disposable().Add(_charactersController->OnCreateCharacter().Subscribe([this](CharacterView *created) {
        if (created == nullptr || created->IsEnemy())
            return;
        if (!canUseOtherCharacterType &&
            (targetCharacter == nullptr || created->CharacterDataId() != targetCharacter->Id()))
            return;
        // This number only grows; deaths are not taken off. Starting at 2 with a goal of 4, two
        // matching creations complete the step even if a soldier died in between.
        if (++_createdCharacters >= countTargetCharacters)
            Complete();
    }));
}

} // namespace game
