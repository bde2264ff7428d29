#pragma once
// Placeholder: the maker of characters. Its owner replaces it.

namespace game {

class ICharacterFactory {
public:
    virtual ~ICharacterFactory() = default;
};

} // namespace game
