#pragma once
// Placeholder: the building upgrade runner. Its owner replaces it.

namespace game {

class IUpgradeBuildingController {
public:
    virtual ~IUpgradeBuildingController() = default;
};

} // namespace game
