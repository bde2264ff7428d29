#pragma once
// The level's character factory: starts a new unit's behaviour graph, lets
// it battle, and gives its graph the registry, the leader and, for the
// leader alone, the joystick input.

#include "game/characters/ICharacterFactory.h"

namespace game {

class IInputProvider;

class CharacterFactory final : public ICharacterFactory {
public:
    explicit CharacterFactory(IInputProvider &inputProvider);

    CharacterView &Create(CharacterView &view, CharacterView *leader,
                          ICharactersController &charactersController) override;

private:
    IInputProvider &_inputProvider;
};

} // namespace game
