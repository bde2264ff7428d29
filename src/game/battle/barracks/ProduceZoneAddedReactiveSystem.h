#pragma once
// Prepares each barracks' squad zone once: its camera and triggers, the
// zone's lock by building level, and the layout child that matches the
// level, sized for every barracks that feeds the zone.

#include "game/battle/barracks/IProduceZoneAddedReactiveSystem.h"

#include "engine/ecs/ReactiveSystem.h"
#include "engine/reactive/Subject.h"

#include <vector>

namespace game {

class GameContext;
class GameEntity;
class ICameraProvider;
class ICharactersController;
class OcProduce;
class SquadFormation;

class ProduceZoneAddedReactiveSystem final : public engine::ReactiveSystem<GameEntity>,
                                             public IProduceZoneAddedReactiveSystem {
public:
    using ReactiveSystem::Execute;

    ProduceZoneAddedReactiveSystem(GameContext &context, ICharactersController &charactersController,
                                   ICameraProvider &cameraProvider);

    engine::Observable<GameEntity *> OnInitZone() const override { return _onInitZone.AsObservable(); }
    engine::Observable<GameEntity *> OnActivateZone() const override { return _onActivateZone.AsObservable(); }
    engine::Observable<GameEntity *> OnDeactivateZone() const override { return _onDeactivateZone.AsObservable(); }
    int32_t GetMaxUnitsCount(GameEntity &zoneEntity) override;
    void ShowSquadFormation(GameEntity &zoneEntity) override;

protected:
    bool Filter(GameEntity &entity) override;
    void Execute(std::vector<GameEntity *> &entities) override;

private:
    void Prepare(GameEntity &entity);
    void ActivateZone(GameEntity &entity);
    void DeactivateZone(GameEntity &entity);
    void ShowByLevel(GameEntity &entity);
    // The previous layout's player soldiers, leader aside, take slots in the new one.
    void MoveSquad(SquadFormation &from, SquadFormation &to);

    GameContext &_context;
    ICharactersController &_charactersController;
    ICameraProvider &_cameraProvider;
    engine::Subject<GameEntity *> _onInitZone;
    engine::Subject<GameEntity *> _onActivateZone;
    engine::Subject<GameEntity *> _onDeactivateZone;
    std::vector<GameEntity *> _barracks; // kept for the size sum
};

} // namespace game
