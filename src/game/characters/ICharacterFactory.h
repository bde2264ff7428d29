#pragma once
// Starts a unit the registry has just injected and hands its behaviour graph
// the run-time references it needs.

namespace game {

class CharacterView;
class ICharactersController;

class ICharacterFactory {
public:
    virtual ~ICharacterFactory() = default;

    // `leader` is given for player units and left empty for enemies; returns `view`.
    virtual CharacterView &Create(CharacterView &view, CharacterView *leader,
                                  ICharactersController &charactersController) = 0;
};

} // namespace game
