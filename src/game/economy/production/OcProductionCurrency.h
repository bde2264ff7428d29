#pragma once
// A building that makes one currency over time into its collection zone's
// pile: the rows per level, where items start, and the canvas with the
// capacity marker. A converter on the same object adds the inputs.

#include "game/core/ecs/ObjectComponent.h"
#include "game/economy/production/ProductionCurrencyLevelData.h"

#include "engine/scene/ObjectRef.h"

#include <cstdint>
#include <vector>

namespace engine {
class Canvas;
class Template;
class Transform;
class TypeRegistry;
} // namespace engine

namespace game {

class ICameraProvider;
class ICurrencyController;
class OcCollectionZone;
class OcResourceConverter;
class UiBuildingCapacityView;

class OcProductionCurrency : public ObjectComponent {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // Finds the converter beside it, binds the rows' currencies by id and
    // gives the canvas the main camera (none in a scope without cameras).
    void Construct(ICameraProvider *cameraProvider, ICurrencyController *currencyController);
    void Inject(engine::Scope &container) override;

    // Row min(level, count) - 1; none (logged) for level 0 or below.
    const ProductionCurrencyLevelData *GetDataByBuildingLevel(int32_t level) const;
    // 0 without a row.
    float ProduceInterval(int32_t level) const;
    // None without a row.
    CurrencyAmountPtr ProduceValue(int32_t level) const;
    // The collection zone's limit; 0 without a zone.
    int32_t MaxResourceAmount(int32_t level) const;
    // The capacity marker, made from its template on first use; none without one.
    game::UiBuildingCapacityView *UIBuildingCapacityView();

    OcCollectionZone *CollectionZone() const;
    engine::Transform *SpawnPointProduct() const;
    engine::Canvas *Canvas() const;
    const std::vector<ProductionCurrencyLevelData> &ProductionData() const { return productionData; }
    OcResourceConverter *ResourceConverter() const;

    // Fields, in content order.
    engine::ObjectRef<OcCollectionZone> collectionZone;
    engine::ObjectRef<engine::Transform> spawnPointProduct; // may be none
    engine::ObjectRef<engine::Canvas> canvas;
    engine::ObjectRef<game::UiBuildingCapacityView> _uIBuildingCapacityView; // made on first use
    const engine::Template *uiBuildingCapacityViewPrefab = nullptr;
    std::vector<ProductionCurrencyLevelData> productionData; // row level - 1

protected:
    // Adds the ProductionCurrency record; without rows, logged, none.
    void Init() override;

private:
    engine::ObjectRef<OcResourceConverter> _resourceConverter;
};

} // namespace game
