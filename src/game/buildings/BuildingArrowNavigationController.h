#pragma once
// Placeholder: the hint arrow to the next building to build. Its owner replaces it.

#include "engine/di/Hooks.h"

namespace game {

class BuildingArrowNavigationController final : public engine::IInitializable, public engine::IDisposable {
public:
    void Initialize() override {}
    void Dispose() override {}
};

} // namespace game
