#pragma once
// Placeholder: in-app purchases. Its owner replaces it.

namespace game {

class IPurchaseController {
public:
    virtual ~IPurchaseController() = default;
};

} // namespace game
