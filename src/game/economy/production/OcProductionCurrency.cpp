/*
 * Holds what a producing building yields per level and connects it to the scene. Construct looks
 * up the converter on the same object, binds the currencies of the rows and gives the canvas its
 * camera; Init puts the production record on the entity, provided there are rows. Interval and
 * value come from the row for the building's level, while the pile's limit is left to the
 * collection zone. The capacity view is made on first request.
 */
#include "game/economy/production/OcProductionCurrency.h"

#include "game/config/currencies/CurrencyAmountField.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/ICameraProvider.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/production/OcResourceConverter.h"
#include "game/economy/production/ProductionHelpers.h"
#include "game/screens/common/UiWorldCanvasViews.h"

#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace game {
namespace {

constexpr const char *kOwner = "OcProductionCurrency";

} // namespace

// OcProductionCurrency::RegisterType does not call this, so both have to run for the component and
// its rows to be known to the registry.
void RegisterProductionRowTypes(engine::TypeRegistry &registry) {
    registry.Type<ProductionCurrencyLevelData>("ProductionCurrencyLevelData")
        .Field("produceInterval", &ProductionCurrencyLevelData::produceInterval)
        .Field("produceValue", &ProductionCurrencyLevelData::produceValue);
    registry.Type<ProductionCurrencyConvertData>("ProductionCurrencyConvertData")
        .Field("capacity", &ProductionCurrencyConvertData::capacity)
        .Field("requiredCurrency", &ProductionCurrencyConvertData::requiredCurrency);
    registry.Type<ProductionCurrencyConvertLevelData>("ProductionCurrencyConvertLevelData")
        .Field("requiredCurrency", &ProductionCurrencyConvertLevelData::requiredCurrency);
}

void OcProductionCurrency::RegisterType(engine::TypeRegistry &registry) {
    using P = OcProductionCurrency;
    registry.Type<P>("OcProductionCurrency")
        .Field("collectionZone", &P::collectionZone)
        .Required()
        .Field("spawnPointProduct", &P::spawnPointProduct)
        .Field("canvas", &P::canvas)
        .Field("uiBuildingCapacityViewPrefab", &P::uiBuildingCapacityViewPrefab)
        .Field("productionData", &P::productionData);
}

OcCollectionZone *OcProductionCurrency::CollectionZone() const {
    return collectionZone.Get();
}

engine::Transform *OcProductionCurrency::SpawnPointProduct() const {
    return spawnPointProduct.Get();
}

engine::Canvas *OcProductionCurrency::Canvas() const {
    return canvas.Get();
}

OcResourceConverter *OcProductionCurrency::ResourceConverter() const {
    return _resourceConverter.Get();
}

void OcProductionCurrency::Construct(ICameraProvider *cameraProvider, ICurrencyController *currencyController) {
    _resourceConverter = HasGameObject() ? GetComponent<OcResourceConverter>() : nullptr;
    // Bound ahead of the canvas check, because a missing canvas ends the method early and would
    // leave the rows without their currencies. Rows are taken by reference so that the binding
    // reaches the stored ones.
    if (currencyController != nullptr) {
        for (ProductionCurrencyLevelData &row : productionData)
            BindCurrencyById(row.produceValue, *currencyController, kOwner, ObjectName());
    }
    engine::Canvas *worldCanvas = canvas.Get();
    if (worldCanvas == nullptr) {
        engine::Log::Error(kOwner, "error Canvas is not set " + ObjectName());
        return;
    }
    SetWorldCamera(*worldCanvas, cameraProvider);
}

void OcProductionCurrency::Inject(engine::Scope &container) {
    container.Inject(*this);
}

void OcProductionCurrency::Init() {
    // Without rows no record is added, so anything selecting buildings by the ProductionCurrency
    // record passes this one over.
    if (productionData.empty()) {
        engine::Log::Error("", "OcProductionCurrency data setting error " + ObjectName());
        return;
    }
    Entity()->AddProductionCurrency(this, 0.0f);
}

const ProductionCurrencyLevelData *OcProductionCurrency::GetDataByBuildingLevel(int32_t level) const {
    if (level <= 0) {
        engine::Log::Error("", "OcProductionCurrency ProduceInterval error level");
        return nullptr;
    }
    // Past the end of the table the last row goes on applying: with 2 rows, level 4 uses the
    // second.
    return RowForLevel(productionData, level);
}

float OcProductionCurrency::ProduceInterval(int32_t level) const {
    const ProductionCurrencyLevelData *row = GetDataByBuildingLevel(level);
    // 0 also stands for a level without a row, so callers have to tell an unbuilt building apart
    // by its level.
    return row != nullptr ? row->produceInterval : 0.0f;
}

CurrencyAmountPtr OcProductionCurrency::ProduceValue(int32_t level) const {
    const ProductionCurrencyLevelData *row = GetDataByBuildingLevel(level);
    // Hands out the row's own pointer, so an amount changed by a caller changes for later requests
    // at that level too.
    return row != nullptr ? row->produceValue : nullptr;
}

int32_t OcProductionCurrency::MaxResourceAmount(int32_t level) const {
    const OcCollectionZone *zone = collectionZone.Get();
    return zone != nullptr ? zone->MaxResourceAmount(level) : 0;
}

UiBuildingCapacityView *OcProductionCurrency::UIBuildingCapacityView() {
    // Returns the view already made, or null when the prefab or the canvas is missing.
    if (_uIBuildingCapacityView || uiBuildingCapacityViewPrefab == nullptr || !canvas)
        return _uIBuildingCapacityView.Get();
    engine::SceneManager *scenes = HasGameObject() ? GameObject().Manager() : nullptr;
    engine::SceneObject *made =
        scenes != nullptr ? scenes->Instantiate(*uiBuildingCapacityViewPrefab, &canvas->GetTransform()) : nullptr;
    // A failed attempt leaves the ref empty, so the next call tries again.
    _uIBuildingCapacityView = made != nullptr ? made->GetComponent<game::UiBuildingCapacityView>() : nullptr;
    return _uIBuildingCapacityView.Get();
}

} // namespace game
