#pragma once
// The working data of a harvester bot: its building, the collection zone it
// unloads into, the currencies it may collect and its two world-space
// markers (nothing to harvest, storage full).

#include "game/core/ecs/ObjectComponent.h"

#include "engine/scene/ObjectRef.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class TypeRegistry;
}

namespace game {

class CollectedResource;
class ILocalizationSetter;
class IProductionCurrencyAddedReactiveSystem;
class OcCollectionZone;
class OcProductionResourcesBot;
class OcResourceConverter;
class UiStockErrorView;
class UiStorageErrorView;
class UiViewCanvasParent;

class CcResourceHarvest : public ObjectComponent {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    void Construct(IProductionCurrencyAddedReactiveSystem *productionCurrencyAddedReactiveSystem,
                   ILocalizationSetter *localizationSetter);
    void Inject(engine::Scope &container) override;

    // Once, on delivery.
    void SetData(OcProductionResourcesBot &source, OcCollectionZone *collectionZone);
    // The building's shared list; none or empty allows every currency.
    void SetAllowedResources(std::shared_ptr<std::vector<std::string>> allowedResources);
    // The building's shared cache; empty before SetData.
    const std::vector<CollectedResource *> &GetCollectedResources() const;
    // Carried loot of the converter's inputs into its counters.
    void DropProcessInResourceConverter(OcResourceConverter &converter);

    OcProductionResourcesBot *Source() const;
    OcCollectionZone *CollectionZone() const;
    game::UiStockErrorView *UiStockErrorView() const;
    game::UiStorageErrorView *UiStorageErrorView() const;
    bool ShouldDropInConverter() const { return shouldDropInConverter; }
    const std::vector<std::string> *AllowedResources() const { return _allowedResources.get(); }
    const std::vector<UiViewCanvasParent *> &UiViewCanvasParents() const { return _uiViewCanvasParents; }

    // Fields, in content order.
    engine::ObjectRef<game::UiStockErrorView> uiStockErrorView;
    engine::ObjectRef<game::UiStorageErrorView> uiStorageErrorView;
    bool shouldDropInConverter = false;

protected:
    // Adds the record, prepares the markers, then adds the marker list.
    void Init() override;

private:
    void CheckAndSetUi();

    engine::ObjectRef<OcProductionResourcesBot> _dataProductionResourcesBot;
    engine::ObjectRef<OcCollectionZone> _collectionZone;
    std::vector<UiViewCanvasParent *> _uiViewCanvasParents;
    std::shared_ptr<std::vector<std::string>> _allowedResources;
    IProductionCurrencyAddedReactiveSystem *_productionCurrencyAddedReactiveSystem = nullptr;
    ILocalizationSetter *_localizationSetter = nullptr;
};

} // namespace game
