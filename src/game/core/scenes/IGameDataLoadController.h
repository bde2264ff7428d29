#pragma once
// The application-wide owner of the one in-memory saved game. Slots in
// their fixed order, then the write guard.

#include <functional>
#include <memory>

namespace game {

struct GameDataVo;
struct LoadedData;

class IGameDataLoadController {
public:
    virtual ~IGameDataLoadController() = default;

    // Loads the saved game from the store; `result` gets the store's success flag.
    virtual void LoadLocalData(std::function<void(bool)> result = {}) = 0;
    // The saved game and whether it was made for a new profile; empty before the first load.
    virtual const LoadedData &CurrentGameData() const = 0;
    // Replaces the saved game by a new profile.
    virtual void Reset() = 0;
    // The current layout version of level records.
    virtual int GetCurrentLevelVoVersion() const = 0;
    // Replaces the saved game by the given record, without upgrading it.
    virtual void SetCloudSave(std::shared_ptr<GameDataVo> gameDataVo) = 0;

    // True when a save file that could not be read is still in place: then
    // nothing may be written in this run, so it is never overwritten.
    virtual bool IsWriteBlocked() const = 0;
};

} // namespace game
