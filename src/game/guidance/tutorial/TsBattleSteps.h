#pragma once
// The step kinds about the army and the battle: train soldiers, start the
// battle, beat a squad, and finish the level.

#include "game/guidance/tutorial/TsIndicatorStep.h"

#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/ObjectRef.h"

#include <cstdint>

namespace engine {
class SignalBus;
class Transform;
} // namespace engine

namespace game {

class CharacterData;
class IBuildingsProvider;
class ICharactersController;
class IUiBattleActivateMapViewPresenter;
class Squad;
class StartBattleTriggerZone;
class TriggerZone;
class UiBattleActivateViewPresenter;

// Completes once the target squad (or the whole enemy side) has no enemy left.
class TsAttackSquad final : public TsIndicatorStep {
public:
    void Construct(ITargetIndicatorsController &targetIndicatorsController,
                   ICharactersController &charactersController);

    engine::ObjectRef<Squad> targetSquad;

protected:
    void ActivateStep() override;

private:
    ICharactersController *_charactersController = nullptr;
};

// Completes when the battle-start panel starts the battle (or the travel).
class TsBattleActivate final : public TsIndicatorStep {
public:
    void Construct(ITargetIndicatorsController &targetIndicatorsController,
                   UiBattleActivateViewPresenter &uiBattleActivateViewPresenter,
                   IUiBattleActivateMapViewPresenter &uiBattleActivateMapViewPresenter);

    engine::ObjectRef<engine::Transform> targetIndicator;
    bool isTravel = false;

protected:
    void ActivateStep() override;

private:
    void ShowIndicator(bool value);

    UiBattleActivateViewPresenter *_uiBattleActivateViewPresenter = nullptr;
    IUiBattleActivateMapViewPresenter *_uiBattleActivateMapViewPresenter = nullptr;
};

// Live from its injection: a won battle marks the complete zone and ends the
// level's tutorial; each activation of that zone completes this step again.
class TsCompleteLevel final : public TsIndicatorStep {
public:
    void Construct(engine::SignalBus &signalBus, ITargetIndicatorsController &targetIndicatorsController);

    engine::ObjectRef<TriggerZone> completeTriggerZone;

protected:
    void ActivateStep() override { Complete(); }
    // The won battle's marker is not kept for removal.
    void CompleteStep() override {}
    void OnDestroy() override;

private:
    void BattleWon();

    engine::CompositeDisposable _disposable;
    engine::SignalBus *_signalBus = nullptr;
    ITargetIndicatorsController *_targetIndicatorsController = nullptr;
};

// Completes once enough player soldiers (of the target type) exist, or when
// the leader enters the battle start zone with at least one soldier.
class TsSquadPlayerActivate final : public TsIndicatorStep {
public:
    void Construct(ITargetIndicatorsController &targetIndicatorsController, ICharactersController &charactersController,
                   IBuildingsProvider &buildingsProvider);

    CharacterData *targetCharacter = nullptr;
    int32_t countTargetCharacters = 4;
    bool canUseOtherCharacterType = false;
    bool shouldCheckOnActivate = false;

protected:
    void ActivateStep() override;

private:
    engine::Transform *FindMarkerTarget() const;
    int32_t CountSoldiers() const;
    bool IsTargetSoldier(const class CharacterView &character) const;

    engine::ObjectRef<StartBattleTriggerZone> _startBattleTriggerZone;
    int32_t _createdCharacters = 0;
    ICharactersController *_charactersController = nullptr;
    IBuildingsProvider *_buildingsProvider = nullptr;
};

} // namespace game
