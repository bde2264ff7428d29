#pragma once
// Registers the run-time injection of a building view class (the view or a
// class derived from it). Resolving the view's services needs their full
// declarations, which this header brings.

#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/level/INavMeshController.h"
#include "game/core/level/PoolController.h"
#include "game/screens/UiHintsViewPresenter.h"
#include "game/ui_framework/ILocalizationProvider.h"

#include "engine/di/Injectors.h"
#include "engine/signals/SignalBus.h"

#include <type_traits>

namespace game {

class BuildingView;

template <class T> void RegisterBuildingInjection() {
    static_assert(std::is_base_of_v<BuildingView, T>, "a building view class");
    engine::Injectors::Shared().Register<T>();
}

} // namespace game
