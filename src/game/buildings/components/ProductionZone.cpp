#include "game/buildings/components/ProductionZone.h"

// Injection resolves the view's services, so they must be complete here.
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/level/INavMeshController.h"
#include "game/core/level/PoolController.h"
#include "game/screens/UiHintsViewPresenter.h"
#include "game/ui_framework/ILocalizationProvider.h"

#include "engine/di/Injectors.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/signals/SignalBus.h"

namespace game {

void ProductionZone::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<ProductionZone>("ProductionZone").Base<BuildingView>();
    engine::Injectors::Shared().Register<ProductionZone>();
}

} // namespace game
