#pragma once
// The battle flow of a level as the screens and loot read it.

#include "engine/reactive/Observable.h"
#include "engine/reactive/Unit.h"

namespace game {

class IBattleController {
public:
    virtual ~IBattleController() = default;

    // The camera introduction ended and SignalLevelPrepareComplete was fired.
    virtual bool IsLevelPrepareComplete() const = 0;
    // A SignalBattleComplete of either outcome was handled.
    virtual bool IsBattleComplete() const = 0;
    // Emits once when a travel battle is lost by the defeat countdown.
    virtual engine::Observable<engine::Unit> OnTravelLose() const = 0;
    // True once the battle of the current travel level has been won.
    virtual bool IsBattleWinInTravel() const = 0;
    // Stores the current star count under the level index (a poorer result
    // replaces a better one) and saves.
    virtual void SaveCompleteLevelStarsCount() = 0;
};

} // namespace game
