#pragma once
// Placeholder: the per-frame system of stock collection. Its owner replaces it.

#include "engine/ecs/Systems.h"

namespace game {

class CollectionZoneExecuteSystem final : public engine::IExecuteSystem {
public:
    void Execute() override {}
};

} // namespace game
