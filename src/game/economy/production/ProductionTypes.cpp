/*
 * Holds the helpers shared by the production components and registers their content types.
 * `SetWorldCamera` points a building canvas at the main camera, `BindCurrencyById` turns an amount
 * known only by id into one with a currency definition, and `RegisterProductionTypes` is the
 * single entry point for registration.
 */
#include "game/economy/production/ProductionTypes.h"

#include "game/core/providers/ICameraProvider.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/production/OcProductionCurrency.h"
#include "game/economy/production/OcResourceConverter.h"
#include "game/economy/production/ProductionHelpers.h"

#include "game/buildings/zones/TriggerZone.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/screens/common/UiWorldCanvasViews.h"

#include "game/config/currencies/ICurrencyController.h"

#include "engine/camera/Camera.h"
#include "engine/kernel/Log.h"
#include "engine/ui/Canvas.h"

namespace game {

// Without a provider or a main camera the canvas camera is set to null, which also clears one
// assigned earlier.
void SetWorldCamera(engine::Canvas &canvas, ICameraProvider *cameraProvider) {
    engine::Camera *camera = cameraProvider != nullptr ? cameraProvider->MainCamera() : nullptr;
    canvas.worldCamera = camera != nullptr ? &camera->GameObject() : nullptr;
}

void BindCurrencyById(CurrencyAmountPtr &amount, ICurrencyController &currencyController, const std::string &owner,
                      const std::string &objectName) {
    // Amounts that are already bound are left alone, so a repeated call changes nothing.
    if (amount == nullptr || amount->IsValid() || amount->Id().empty())
        return;
    const CurrencyData *currency = currencyController.GetCurrencyDataById(amount->Id());
    if (currency == nullptr) {
        engine::Log::ErrorF(owner, "\"{0}\": no currency \"{1}\"", objectName, amount->Id());
        return;
    }
    // The pointer is replaced and the old amount is not edited, so another holder of the old
    // pointer keeps the unbound one. An amount of 5 with the id "wood" becomes a new amount of 5
    // that refers to the definition of "wood".
    amount = std::make_shared<CurrencyAmount>(currency, amount->Amount());
}

void RegisterProductionTypes(engine::TypeRegistry &registry) {
    RegisterProductionRowTypes(registry);
    OcCollectionZone::RegisterType(registry);
    OcProductionCurrency::RegisterType(registry);
    OcResourceConverter::RegisterType(registry);
    registry.Type<OcResourcesDispose>("OcResourcesDispose")
        .Field("activateUiTriggerZone", &OcResourcesDispose::activateUiTriggerZone)
        .Required()
        .Field("dropTriggerZone", &OcResourcesDispose::dropTriggerZone)
        .Required()
        .Field("uiResourcesDisposeView", &OcResourcesDispose::uiResourcesDisposeView)
        .Required();
    registry.Type<ResourceExchangeData>("ResourceExchangeData")
        .Field("SourceCurrency", &ResourceExchangeData::SourceCurrency)
        .Field("TargetCurrency", &ResourceExchangeData::TargetCurrency)
        .Field("Rate", &ResourceExchangeData::Rate);
    // Only the trigger zone is required here; the exchange data and the sell view may be absent
    // from the content.
    registry.Type<OcResourceExchanger>("OcResourceExchanger")
        .Field("activateTriggerZone", &OcResourceExchanger::activateTriggerZone)
        .Required()
        .Field("resourceExchangeData", &OcResourceExchanger::resourceExchangeData)
        .Field("uiItemSellView", &OcResourceExchanger::uiItemSellView);
}

} // namespace game
