#pragma once
// Placeholder: the mission to build a building. Its owner replaces it.

namespace game {

class MissionBuildBuildingX final {};

} // namespace game
