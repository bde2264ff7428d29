#include "game/economy/production/ProductionTypes.h"

#include "game/core/providers/ICameraProvider.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/production/OcProductionCurrency.h"
#include "game/economy/production/OcResourceConverter.h"
#include "game/economy/production/ProductionHelpers.h"

#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"

namespace game {

void SetWorldCamera(engine::Canvas &canvas, ICameraProvider *cameraProvider) {
    engine::Camera *camera = cameraProvider != nullptr ? cameraProvider->MainCamera() : nullptr;
    canvas.worldCamera = camera != nullptr ? &camera->GameObject() : nullptr;
}

void RegisterProductionTypes(engine::TypeRegistry &registry) {
    RegisterProductionRowTypes(registry);
    OcCollectionZone::RegisterType(registry);
    OcProductionCurrency::RegisterType(registry);
    OcResourceConverter::RegisterType(registry);
}

} // namespace game
