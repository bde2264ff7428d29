#include "game/economy/production/ProductionTypes.h"

#include "game/core/providers/ICameraProvider.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/production/OcProductionCurrency.h"
#include "game/economy/production/OcResourceConverter.h"
#include "game/economy/production/ProductionHelpers.h"

#include "game/config/currencies/ICurrencyController.h"

#include "engine/camera/Camera.h"
#include "engine/kernel/Log.h"
#include "engine/ui/Canvas.h"

namespace game {

void SetWorldCamera(engine::Canvas &canvas, ICameraProvider *cameraProvider) {
    engine::Camera *camera = cameraProvider != nullptr ? cameraProvider->MainCamera() : nullptr;
    canvas.worldCamera = camera != nullptr ? &camera->GameObject() : nullptr;
}

void BindCurrencyById(CurrencyAmountPtr &amount, ICurrencyController &currencyController, const std::string &owner,
                      const std::string &objectName) {
    if (amount == nullptr || amount->IsValid() || amount->Id().empty())
        return;
    const CurrencyData *currency = currencyController.GetCurrencyDataById(amount->Id());
    if (currency == nullptr) {
        engine::Log::ErrorF(owner, "\"{0}\": no currency \"{1}\"", objectName, amount->Id());
        return;
    }
    amount = std::make_shared<CurrencyAmount>(currency, amount->Amount());
}

void RegisterProductionTypes(engine::TypeRegistry &registry) {
    RegisterProductionRowTypes(registry);
    OcCollectionZone::RegisterType(registry);
    OcProductionCurrency::RegisterType(registry);
    OcResourceConverter::RegisterType(registry);
}

} // namespace game
