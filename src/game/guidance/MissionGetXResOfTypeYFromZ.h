#pragma once
// Placeholder: the mission to gain an amount of a currency from a source. Its owner replaces it.

namespace game {

class MissionGetXResOfTypeYFromZ final {};

} // namespace game
