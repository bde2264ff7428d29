#pragma once
// Whom a unit helps when a friend of it is hit.

namespace game {

enum class EFriendHelpMode { Ignore = 0, Anyone = 1, Squad = 2 };

} // namespace game
