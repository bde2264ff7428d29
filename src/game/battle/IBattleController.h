#pragma once
// Placeholder: the battle flow, with what loot items read of it. The battle
// subsystem replaces it.

namespace game {

class IBattleController {
public:
    virtual ~IBattleController() = default;

    // True once the battle of the current travel level has been won.
    virtual bool IsBattleWinInTravel() const = 0;
};

} // namespace game
