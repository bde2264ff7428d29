#pragma once
// The store's purchase listener, as the level scope registers it.

#include "sdk/store/StorePurchasing.h"

namespace game {

class IStorePurchaseListener : public sdk::IStoreListener {};

} // namespace game
