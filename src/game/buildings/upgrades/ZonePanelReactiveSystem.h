#pragma once
// Base of the three panel buildings' systems: each collects its buildings
// once when their record is added (still built views, not flagged destroyed)
// and offers the zone streams of its interface.

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/upgrades/ZonePanelStreams.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/ecs/Matcher.h"
#include "engine/ecs/ReactiveSystem.h"

#include <vector>

namespace game {

class IGameDataController;

template <class Interface> class ZonePanelReactiveSystem : public engine::ReactiveSystem<GameEntity>, public Interface {
public:
    using ReactiveSystem::Execute;

    engine::Observable<GameEntity *> OnActivateZone() const override { return _streams.OnActivateZone(); }
    engine::Observable<GameEntity *> OnDeactivateZone() const override { return _streams.OnDeactivateZone(); }

protected:
    using HasRecord = bool (GameEntity::*)() const;

    ZonePanelReactiveSystem(GameContext &context, engine::TriggerOnEvent trigger, HasRecord hasRecord,
                            IGameDataController &gameDataController)
        : ReactiveSystem(context.CreateCollector({trigger})), _gameDataController(gameDataController),
          _hasRecord(hasRecord) {}

    bool Filter(GameEntity &entity) override {
        return (entity.*_hasRecord)() && entity.hasBuildingView() && !entity.isDestroyed();
    }
    void Execute(std::vector<GameEntity *> &entities) override {
        for (GameEntity *entity : entities)
            React(*entity);
    }

    // The wiring of one collected building; none by default.
    virtual void React(GameEntity &) {}
    // The show check of one building.
    virtual void CheckShow(GameEntity &) {}
    // Runs the show check on every level change of the view, for its lifetime.
    void CheckShowOnLevelChange(BuildingView &view, GameEntity &entity) {
        engine::EntityRef<GameEntity> building(&entity);
        view.OnLevelChange()
            .Subscribe([this, building] {
                if (GameEntity *found = building.Get())
                    CheckShow(*found);
            })
            .AddTo(view.Lifetime());
    }
    static BuildingView *ViewOf(const GameEntity &entity) {
        return entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
    }

    IGameDataController &_gameDataController;
    ZonePanelStreams _streams;

private:
    HasRecord _hasRecord;
};

} // namespace game
