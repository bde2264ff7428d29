#pragma once
// Placeholder: the mission to gain an amount of a currency. Its owner replaces it.

namespace game {

class MissionGetXResOfTypeY final {};

} // namespace game
