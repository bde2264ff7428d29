#pragma once
// Placeholder: the maker of screen-edge target markers. Its owner replaces it.

namespace game {

class ITargetIndicatorsController {
public:
    virtual ~ITargetIndicatorsController() = default;
};

} // namespace game
