#pragma once
// Placeholder: the shop button and window. Its owner replaces it.

namespace game {

class IShopController {
public:
    virtual ~IShopController() = default;
};

} // namespace game
