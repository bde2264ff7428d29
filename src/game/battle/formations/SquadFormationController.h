#pragma once
// A holder of a squad's registry, slots and sort scratch; nothing makes one.

#include "game/battle/formations/CharactersTargets.h"

#include <vector>

namespace game {

class CharacterView;
class ICharactersController;

class SquadFormationController {
public:
    ICharactersController *_charactersController = nullptr;
    std::vector<CharactersTargets> _charactersIndicators;
    std::vector<CharacterView *> _charactersSort;
};

} // namespace game
