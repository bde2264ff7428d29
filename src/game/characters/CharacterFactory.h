#pragma once
// Placeholder: creates characters and starts their behaviour graphs. Its owner replaces it.

#include "game/characters/ICharacterFactory.h"

namespace game {

class CharacterFactory final : public ICharacterFactory {};

} // namespace game
