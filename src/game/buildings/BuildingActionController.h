#pragma once
// Placeholder: plays a build zone's unlock or build action. Its owner replaces it.

#include "engine/di/Hooks.h"
#include "game/buildings/IBuildingBuildActionController.h"

namespace game {

class BuildingActionController final : public IBuildingBuildActionController,
                                       public engine::IInitializable,
                                       public engine::IDisposable {
public:
    void Initialize() override {}
    void Dispose() override {}
};

} // namespace game
