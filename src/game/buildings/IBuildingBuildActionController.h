#pragma once
// Placeholder: the player of build zone unlock and build actions. Its owner replaces it.

namespace game {

class IBuildingBuildActionController {
public:
    virtual ~IBuildingBuildActionController() = default;
};

} // namespace game
