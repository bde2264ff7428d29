#pragma once
// The per-frame production of currency as its neighbours see it.

#include "engine/reactive/Observable.h"

namespace game {

class GameEntity;

class IProductionCurrencyExecuteSystem {
public:
    virtual ~IProductionCurrencyExecuteSystem() = default;

    // A cycle began while no other was under way (one flag for every building).
    virtual engine::Observable<GameEntity *> OnProduceStart() const = 0;
    // A cycle ended.
    virtual engine::Observable<GameEntity *> OnProduceComplete() const = 0;
    // A producing building advanced its timer this frame.
    virtual engine::Observable<GameEntity *> OnProduceUpdate() const = 0;
    // Built, room on the pile and, when asked, every input held.
    virtual bool CanProduce(GameEntity &entity, bool checkResourceConverter) = 0;
    // The pile is at or over its limit.
    virtual bool IsFull(GameEntity &entity) = 0;
};

} // namespace game
