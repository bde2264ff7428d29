#pragma once
// Placeholder: travel-level progress and stars. Its owner replaces it.

namespace game {

class IProgressBattleController {
public:
    virtual ~IProgressBattleController() = default;
};

} // namespace game
