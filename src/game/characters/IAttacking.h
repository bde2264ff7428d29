#pragma once
// Placeholder: the attacker of a hit. The characters' owner replaces it.

namespace game {

class IAttacking {
public:
    virtual ~IAttacking() = default;
};

} // namespace game
