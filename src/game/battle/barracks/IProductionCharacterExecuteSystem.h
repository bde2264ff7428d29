#pragma once
// The production state of a barracks, as its panels ask for it.

namespace game {

class GameEntity;

class IProductionCharacterExecuteSystem {
public:
    virtual ~IProductionCharacterExecuteSystem() = default;

    // May a soldier be made now.
    virtual bool Check(GameEntity &entity) = 0;
    // How far the running timer is, 0 while it waits.
    virtual float GetProgress(GameEntity &entity) = 0;
    // The barracks stands (building level above 0).
    virtual bool ReadyForProduction(GameEntity &entity) = 0;
};

} // namespace game
