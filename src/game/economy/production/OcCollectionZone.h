#pragma once
// The pile a building accumulates for the leader: the collect zone he stops
// in, the stock zone whose slots hold the items, the full-warning marker and
// the pile's limit per building level. The collection systems run it.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponent.h"
#include "game/economy/production/CollectionZoneLevelData.h"

#include "engine/ecs/Entity.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/ObjectRef.h"

#include <cstdint>
#include <vector>

namespace engine {
class TypeRegistry;
}

namespace game {

class ILocalizationSetter;
class StockZone;
class TriggerZone;
class UiBuildingFullWarningView;

class OcCollectionZone : public ObjectComponent {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // Registers the full-warning marker for its texts (a scope without texts has no setter).
    void Construct(ILocalizationSetter *localizationSetter);
    void Inject(engine::Scope &container) override;

    // Logs the levels without a row and a top-level limit above the slot count.
    void CheckData();
    // Row min(level, count) - 1; none (logged) for level 0 or below or without rows.
    const game::CollectionZoneLevelData *GetDataByBuildingLevel(int32_t level) const;
    // The row's limit, never more than the stock zone's slots; 0 without either.
    int32_t MaxResourceAmount(int32_t level) const;
    // One item credited to the leader, before conversion.
    void CollectCurrency(const CurrencyAmountPtr &amount);
    // Kills the collect zone's running pile flight.
    void Dispose();

    engine::Observable<CurrencyAmountPtr> OnCollectCurrency() const { return _onCollectCurrency.AsObservable(); }
    TriggerZone *CollectTriggerZone() const;
    game::StockZone *StockZone() const;
    game::UiBuildingFullWarningView *UiBuildingFullWarningView() const;
    const std::vector<game::CollectionZoneLevelData> &CollectionZoneLevelData() const {
        return collectionZoneLevelData;
    }

    // Fields, in content order.
    engine::ObjectRef<TriggerZone> collectTriggerZone;
    engine::ObjectRef<game::StockZone> stockZone;
    engine::ObjectRef<game::UiBuildingFullWarningView> uiBuildingFullWarningView; // may be none
    std::vector<game::CollectionZoneLevelData> collectionZoneLevelData;           // row level - 1
    // The building while the leader stands in the zone.
    engine::EntityRef<GameEntity> LastActiveEntity;

protected:
    // Adds the BuildingCollectionZone record, lays out the slots, checks the rows.
    void Init() override;
    void OnDestroy() override;

private:
    engine::Subject<CurrencyAmountPtr> _onCollectCurrency;
};

} // namespace game
