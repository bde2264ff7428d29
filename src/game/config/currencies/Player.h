/*
 * Keeps both values as reactive properties and adds one command for listeners that care about
 * either. Readers get const references or an observable, so changes go through the two setters.
 */
#pragma once
// The level scope's player model: experience starts at 0, the level at 1.

#include "game/config/currencies/IPlayer.h"

namespace game {

class Player final : public IPlayer {
public:
    Player();

    const engine::ReactiveProperty<int32_t> &Xp() const override { return _xp; }
    const engine::ReactiveProperty<int32_t> &Level() const override { return _level; }
    engine::Observable<engine::Unit> UpdatePlayerReactiveCommand() const override {
        return _updatePlayerReactiveCommand.AsObservable();
    }
    // Values are taken without a range check, and the command runs even for an equal value.
    void SetXp(int32_t value) override;
    void SetLevel(int32_t value) override;

private:
    engine::ReactiveProperty<int32_t> _xp;
    engine::ReactiveProperty<int32_t> _level;
    engine::ReactiveCommand _updatePlayerReactiveCommand;
};

} // namespace game
