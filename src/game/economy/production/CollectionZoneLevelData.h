#pragma once
// One building level's row of a collection zone: how many items its pile holds.

#include <cstdint>

namespace engine {
class TypeRegistry;
}

namespace game {

struct CollectionZoneLevelData {
    static void RegisterType(engine::TypeRegistry &registry);

    int32_t MaxResourceAmount() const { return maxResourceAmount; }

    int32_t maxResourceAmount = 0;
};

} // namespace game
