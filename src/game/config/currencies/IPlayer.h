#pragma once
// The player model of a level: total experience and level, each observable,
// and a command executed after every change of either.

#include "engine/reactive/ReactiveCommand.h"
#include "engine/reactive/ReactiveProperty.h"

#include <cstdint>

namespace game {

class IPlayer {
public:
    virtual ~IPlayer() = default;

    virtual const engine::ReactiveProperty<int32_t> &Xp() const = 0;
    virtual const engine::ReactiveProperty<int32_t> &Level() const = 0;
    // Executed after every SetXp and SetLevel, changed or not.
    virtual engine::Observable<engine::Unit> UpdatePlayerReactiveCommand() const = 0;
    virtual void SetXp(int32_t value) = 0;
    virtual void SetLevel(int32_t value) = 0;
};

} // namespace game
