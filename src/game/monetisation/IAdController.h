#pragma once
// Placeholder: the ad service. Its owner replaces it.

namespace game {

class IAdController {
public:
    virtual ~IAdController() = default;
};

} // namespace game
