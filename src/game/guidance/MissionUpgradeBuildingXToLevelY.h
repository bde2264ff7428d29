#pragma once
// Placeholder: the mission to upgrade a building to a level. Its owner replaces it.

namespace game {

class MissionUpgradeBuildingXToLevelY final {};

} // namespace game
