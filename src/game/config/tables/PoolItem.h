#pragma once
// One entry of the settings asset's effect pools: a template and how many
// copies its pool holds.

#include <cstdint>

namespace engine {
class Template;
}

namespace game {

struct PoolItem {
    const engine::Template *PoolItemGameObject = nullptr;
    int32_t Count = 0;
};

} // namespace game
