#pragma once
// The production state of an advanced barracks, and the re-creation of a
// transferred army on a travel level.

#include <string>

namespace game {

class GameEntity;
class SquadFormationBase;

class IProductionAdvanceCharacterExecuteSystem {
public:
    virtual ~IProductionAdvanceCharacterExecuteSystem() = default;

    // May a soldier be made now.
    virtual bool Check(GameEntity &entity) = 0;
    // How far the running timer is, 0 while it waits.
    virtual float GetProgress(GameEntity &entity) = 0;
    // The barracks stands (building level above 0).
    virtual bool ReadyForProduction(GameEntity &entity) = 0;
    // One transferred soldier into the first free slot of the layout, free of
    // charge and saved; nothing without a free slot.
    virtual void ProduceFromTransferData(GameEntity &entity, const std::string &characterId,
                                         SquadFormationBase &squadFormation) = 0;
};

} // namespace game
