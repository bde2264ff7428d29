#pragma once
// Placeholder: the mission to reach a player level. Its owner replaces it.

namespace game {

class MissionGetLevelX final {};

} // namespace game
