#pragma once
// Marks the service that presents build and unlock actions of build zones;
// nothing calls it directly.

namespace game {

class IBuildingBuildActionController {
public:
    virtual ~IBuildingBuildActionController() = default;
};

} // namespace game
