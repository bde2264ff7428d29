#pragma once
// Whether a building can take its next upgrade step. Each operation expects
// a building entity (one with a BuildingView); a building without upgrade
// data has no next level and no requirements.
//
// `CanUpgrade` and `CheckRequiredBuildings` walk `GetAllBuildings()` of the
// buildings provider, so they refill its shared building buffer: a caller
// walking that list copies it before asking them.

namespace game {

class GameEntity;
class RequiredBuildingData;

class IUpgradeProvider {
public:
    virtual ~IUpgradeProvider() = default;

    // True when the building is built, below its highest level, has a row
    // for its level and every required building stands high enough;
    // `hasNextLevel` tells whether that row exists (false when it is not built).
    virtual bool CanUpgrade(GameEntity &entity, bool &hasNextLevel) = 0;
    // Below the highest level with a row for the current level (level 0 too).
    virtual bool HasNextLevel(GameEntity &entity) = 0;
    // False with the first unmet requirement (own buildings outer, the row's
    // entries inner; enemy buildings never count), else true with nothing.
    virtual bool CheckRequiredBuildings(GameEntity &entity, const RequiredBuildingData *&requiredBuildingData) = 0;
};

} // namespace game
