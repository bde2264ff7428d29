/*
 * Holds a converter's input rows and makes the on-screen counters that track what has been
 * delivered. Construct has to run before counters are asked for: it binds the rows' currencies by
 * id, keeps the currency controller and places the converter view under the world canvas. Init
 * puts the object on its entity, where systems reach it. Level lookups read the rows, while
 * GetCurrencyVew fills the view's Currencies map one counter at a time.
 */
#include "game/economy/production/OcResourceConverter.h"

#include "game/buildings/zones/CollectionCurrencyView.h"
#include "game/buildings/zones/StockZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/ICameraProvider.h"
#include "game/economy/production/ProductionHelpers.h"
#include "game/screens/common/UiCurrencyConverterView.h"
#include "game/screens/common/UiCurrencyView.h"

#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace game {
namespace {

constexpr const char *kOwner = "OcResourceConverter";

} // namespace

void OcResourceConverter::RegisterType(engine::TypeRegistry &registry) {
    using C = OcResourceConverter;
    registry.Type<C>("OcResourceConverter")
        .Field("dropTriggerZone", &C::dropTriggerZone)
        .Required()
        .Field("stockZoneDrop", &C::stockZoneDrop)
        .Field("convertData", &C::convertData)
        .Field("canvas", &C::canvas)
        .Field("uiCurrencyConverterView", &C::uiCurrencyConverterView);
}

TriggerZone *OcResourceConverter::DropTriggerZone() const {
    return dropTriggerZone.Get();
}

StockZone *OcResourceConverter::StockZoneDrop() const {
    return stockZoneDrop.Get();
}

engine::Canvas *OcResourceConverter::Canvas() const {
    return canvas.Get();
}

UiCurrencyConverterView *OcResourceConverter::UiCurrencyConverterView() const {
    return _uiCurrencyConverterViewInstance.Get();
}

// The rows are bound before the canvas is checked, so without a canvas the level and capacity
// lookups still work and just the view is missing.
void OcResourceConverter::Construct(ICameraProvider *cameraProvider, ICurrencyController &currencyController) {
    _currencyController = &currencyController;
    for (ProductionCurrencyConvertLevelData &row : convertData) {
        for (ProductionCurrencyConvertData &input : row.requiredCurrency)
            BindCurrencyById(input.requiredCurrency, currencyController, kOwner, ObjectName());
    }
    engine::Canvas *worldCanvas = canvas.Get();
    if (worldCanvas == nullptr) {
        engine::Log::Error(kOwner, "error Canvas is not set " + ObjectName());
        return;
    }
    SetWorldCamera(*worldCanvas, cameraProvider);
    // A repeated call keeps the view already made, along with its counters and their amounts.
    if (_uiCurrencyConverterViewInstance || uiCurrencyConverterView == nullptr)
        return;
    // Without a game object or a scene manager the view stays none, and GetCurrencyVew then
    // returns none as well.
    engine::SceneManager *scenes = HasGameObject() ? GameObject().Manager() : nullptr;
    engine::SceneObject *made =
        scenes != nullptr ? scenes->Instantiate(*uiCurrencyConverterView, &worldCanvas->GetTransform()) : nullptr;
    _uiCurrencyConverterViewInstance = made != nullptr ? made->GetComponent<game::UiCurrencyConverterView>() : nullptr;
}

void OcResourceConverter::Inject(engine::Scope &container) {
    container.Inject(*this);
}

void OcResourceConverter::Init() {
    Entity()->AddResourceConverter(this);
}

const ProductionCurrencyConvertLevelData *OcResourceConverter::GetDataByBuildingLevel(int32_t level) const {
    if (level <= 0) {
        engine::Log::Error("", "OcResourceConverter GetDataByBuildingLevel error level " + ObjectName());
        return nullptr;
    }
    return RowForLevel(convertData, level);
}

// Capacities are not summed: if one currency is listed twice with 10 and 5, the answer is 10.
// Unbound inputs are passed over.
int32_t OcResourceConverter::GetCapacityByLevelAndCurrency(int32_t level, const std::string &currencyId) const {
    const ProductionCurrencyConvertLevelData *row = GetDataByBuildingLevel(level);
    if (row == nullptr)
        return 0;
    for (const ProductionCurrencyConvertData &input : row->requiredCurrency) {
        if (input.requiredCurrency != nullptr && input.requiredCurrency->Id() == currencyId)
            return input.capacity;
    }
    return 0;
}

UiCurrencyView *OcResourceConverter::GetCurrencyVew(const std::string &currencyId) {
    game::UiCurrencyConverterView *view = _uiCurrencyConverterViewInstance.Get();
    if (view == nullptr)
        return nullptr;
    // An entry whose counter no longer exists falls through, so a new counter is made and takes
    // over the same key.
    if (auto found = view->Currencies.find(currencyId); found != view->Currencies.end() && found->second)
        return found->second.Get();
    CollectionCurrencyView *collection = view->collectionCurrencyView.Get();
    UiCurrencyView *counter = collection != nullptr ? collection->AddItem() : nullptr;
    if (counter == nullptr)
        return nullptr;
    // The icon is optional: without a controller or a known currency the counter is still made and
    // its sprite is left as it was.
    if (_currencyController != nullptr && counter->icon) {
        if (const CurrencyData *currency = _currencyController->GetCurrencyDataById(currencyId))
            counter->icon->sprite = currency->Icon();
    }
    counter->SetCurrencyId(currencyId);
    // Later calls find this counter and its accumulated amount here; without the entry each call
    // would add another item to the collection.
    view->Currencies[currencyId] = counter;
    return counter;
}

} // namespace game
