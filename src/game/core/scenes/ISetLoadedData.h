#pragma once
// A receiver of the saved game: called when a level applies the save, in the
// scope's registration order.

#include <memory>

namespace game {

struct GameDataVo;

class ISetLoadedData {
public:
    virtual ~ISetLoadedData() = default;

    // `useDefaultData` tells that the record was made for a new profile.
    virtual void SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool useDefaultData) = 0;
};

} // namespace game
