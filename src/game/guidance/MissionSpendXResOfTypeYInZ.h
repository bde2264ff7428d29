#pragma once
// Placeholder: the mission to spend an amount of a currency in a building. Its owner replaces it.

namespace game {

class MissionSpendXResOfTypeYInZ final {};

} // namespace game
