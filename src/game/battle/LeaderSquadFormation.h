#pragma once
// Placeholder: the leader's battle formation on travel levels. The battle
// subsystem replaces it.

#include "game/battle/SquadFormationBase.h"

namespace game {

class LeaderSquadFormation : public SquadFormationBase {};

} // namespace game
