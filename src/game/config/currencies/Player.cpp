/*
 * Stores the new value before running the shared command, so that its subscribers read the updated
 * player.
 */
#include "game/config/currencies/Player.h"

namespace game {

Player::Player() : _xp(0), _level(1) {}

void Player::SetXp(int32_t value) {
    _xp.SetValue(value);
    _updatePlayerReactiveCommand.Execute();
}

void Player::SetLevel(int32_t value) {
    _level.SetValue(value);
    _updatePlayerReactiveCommand.Execute();
}

} // namespace game
