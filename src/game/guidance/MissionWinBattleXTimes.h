#pragma once
// Placeholder: the mission to win a number of battles. Its owner replaces it.

namespace game {

class MissionWinBattleXTimes final {};

} // namespace game
