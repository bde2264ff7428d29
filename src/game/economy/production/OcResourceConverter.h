#pragma once
// The inputs of a converter: the drop zone where they are delivered, the
// rows of inputs and capacities per level, and the converter canvas whose
// counters hold the delivered amounts.

#include "game/core/ecs/ObjectComponent.h"
#include "game/economy/production/ProductionCurrencyLevelData.h"

#include "engine/scene/ObjectRef.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class Template;
class TypeRegistry;
} // namespace engine

namespace game {

class ICameraProvider;
class ICurrencyController;
class StockZone;
class TriggerZone;
class UiCurrencyConverterView;
class UiCurrencyView;

class OcResourceConverter : public ObjectComponent {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // Gives the canvas the main camera (none in a scope without cameras) and
    // makes the converter canvas under it.
    void Construct(ICameraProvider *cameraProvider, ICurrencyController &currencyController);
    void Inject(engine::Scope &container) override;

    // Row min(level, count) - 1; none (logged) for level 0 or below or without rows.
    const ProductionCurrencyConvertLevelData *GetDataByBuildingLevel(int32_t level) const;
    // The capacity of the level's first input of that currency; 0 without one.
    int32_t GetCapacityByLevelAndCurrency(int32_t level, const std::string &currencyId) const;
    // The input's counter, made with the currency's icon on first use; none
    // without a converter canvas or counter template.
    UiCurrencyView *GetCurrencyVew(const std::string &currencyId);

    TriggerZone *DropTriggerZone() const;
    game::StockZone *StockZoneDrop() const;
    const std::vector<ProductionCurrencyConvertLevelData> &ConvertData() const { return convertData; }
    engine::Canvas *Canvas() const;
    game::UiCurrencyConverterView *UiCurrencyConverterView() const;

    // Fields, in content order.
    engine::ObjectRef<TriggerZone> dropTriggerZone;
    engine::ObjectRef<game::StockZone> stockZoneDrop;            // may be none
    std::vector<ProductionCurrencyConvertLevelData> convertData; // row level - 1
    engine::ObjectRef<engine::Canvas> canvas;
    const engine::Template *uiCurrencyConverterView = nullptr;

protected:
    // Adds the ResourceConverter record.
    void Init() override;

private:
    engine::ObjectRef<game::UiCurrencyConverterView> _uiCurrencyConverterViewInstance;
    ICurrencyController *_currencyController = nullptr;
};

} // namespace game
