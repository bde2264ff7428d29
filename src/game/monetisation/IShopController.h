#pragma once
// The shop button's gating; it declares no operations of its own.

namespace game {

class IShopController {
public:
    virtual ~IShopController() = default;
};

} // namespace game
