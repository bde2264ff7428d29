#pragma once
// Placeholder: the store's purchase listener. Its owner replaces it.

namespace game {

class IStorePurchaseListener {
public:
    virtual ~IStorePurchaseListener() = default;
};

} // namespace game
