#pragma once
// Placeholder: the mission chain of the main level. Its owner replaces it.

namespace game {

class IMissionsController {
public:
    virtual ~IMissionsController() = default;
};

} // namespace game
