#pragma once
// A trade tent (the market building): its zones, its per-level customer
// queues, its display piles and capacity canvas, and the cached lookups of
// its market levels that customers, sellers and the tent system read every
// frame. The fill itself lives in the canvas's counters.

#include "game/core/ecs/ObjectComponent.h"

#include "engine/reactive/Subject.h"
#include "engine/scene/ObjectRef.h"

#include <cstdint>
#include <map>
#include <vector>

namespace engine {
class Transform;
class TypeRegistry;
} // namespace engine

namespace game {

class CharacterFormation;
class CurrencyData;
class MarketsData;
class OcCollectionZone;
class StockFormation;
class TradeTentLevelData;
class TradeTentResourceLevelData;
class TriggerZone;
class UiBuildingMarketCapacityView;
class UiMarketTradeView;

// One building level's customer queue, its seller's zone and its order marker.
class OcTradeTentLevelData {
public:
    game::CharacterFormation *CharacterFormation() const;
    game::TriggerZone *TradeTriggerZonePlayer() const;
    game::UiMarketTradeView *UiMarketTradeView() const;

    engine::ObjectRef<game::CharacterFormation> characterFormation;
    engine::ObjectRef<game::TriggerZone> tradeTriggerZonePlayer;
    engine::ObjectRef<game::UiMarketTradeView> uiMarketTradeView;
};

class OcTradeTent : public ObjectComponent {
public:
    using ResourceList = std::vector<const TradeTentResourceLevelData *>;

    static void RegisterType(engine::TypeRegistry &registry);

    // --- Market levels; none allocates after its first call for a level ---
    // The row of `level`; a missing row is logged and the last row returned
    // (of another level) stands in, else null.
    const TradeTentLevelData *GetDataByBuildingLevel(int32_t level) const;
    // The row of `level` (callers pass the current level + 1), null without a log.
    const TradeTentLevelData *GetDataByNextBuildingLevel(int32_t level) const;
    // What the tent sells at `level`: levels `level` down to 1, a currency's
    // highest level first wins; the same list object every call. Null at 0.
    const ResourceList *GetResourceLevelDataAvailableByLevel(int32_t level) const;
    static bool HasInDataAvailableByLevel(const TradeTentResourceLevelData &resource, const ResourceList &list);
    static int32_t GetMaxCapacity(const CurrencyData &currency, const ResourceList &list);

    // --- Customers ---
    // Fires OnPurchaseProcessComplete: a customer's payment has landed.
    void PurchaseProcessComplete() { _onPurchaseProcessComplete.OnNext(true); }
    // The least occupied queue of the built levels (first on ties), null at level 0.
    CharacterFormation *GetCharacterFormationByMinOrder() const;
    // The queues of levels 1 to the current level; the same list, refilled each call.
    const std::vector<CharacterFormation *> &GetAvailableCharacterFormations() const;
    const OcTradeTentLevelData *GetDataByCharacterFormation(const CharacterFormation *formation) const;

    // --- Reads ---
    engine::Observable<bool> OnPurchaseProcessComplete() const { return _onPurchaseProcessComplete.AsObservable(); }
    // The accessors are defined with the class so that this header, which the
    // entity world includes, needs none of the referenced types in full.
    TriggerZone *PlayerActivateTriggerZone() const;
    TriggerZone *CollectTriggerZone() const;
    engine::Transform *CollectDropPoint() const;
    TriggerZone *TradeTriggerZonePlayerLeader() const;
    TriggerZone *TradeTriggerZonePlayer() const;
    OcCollectionZone *CollectionZone() const;
    const std::vector<OcTradeTentLevelData> &LevelData() const { return levelData; }
    const std::vector<engine::ObjectRef<StockFormation>> &StockFormations() const { return _stockFormations; }
    game::UiBuildingMarketCapacityView *UiBuildingMarketCapacityView() const;
    // The building level of the tent's view, 0 without a view.
    int32_t BuildingLevel() const;
    // The market table the lookups read; the view's settings hub unless set (tests).
    void SetMarketsData(MarketsData *markets) { _marketsData = markets; }

    engine::ObjectRef<TriggerZone> playerActivateTriggerZone; // may be none
    engine::ObjectRef<TriggerZone> collectTriggerZone;
    engine::ObjectRef<engine::Transform> collectDropPoint; // may be none
    engine::ObjectRef<TriggerZone> tradeTriggerZonePlayerLeader;
    engine::ObjectRef<TriggerZone> tradeTriggerZonePlayer;
    engine::ObjectRef<OcCollectionZone> collectionZone;
    std::vector<OcTradeTentLevelData> levelData;                     // entry i: building level i + 1
    std::vector<engine::ObjectRef<StockFormation>> _stockFormations; // display pile per currency group
    engine::ObjectRef<game::UiBuildingMarketCapacityView> uiBuildingMarketCapacityView;

protected:
    void Init() override;

private:
    MarketsData *Markets() const;
    const std::string &BuildingDataId() const;
    // Forgets the cached rows when the table was rebuilt since they were taken.
    void CheckGeneration() const;
    // Entries of levels 1 to the current level that exist; a level beyond the
    // entries is logged once.
    size_t BuiltEntryCount() const;

    // The caches are memos of the lookups, so the lookups read as const.
    engine::Subject<bool> _onPurchaseProcessComplete;
    mutable const TradeTentLevelData *_lastUsedLevelData = nullptr;
    mutable const TradeTentLevelData *_lastUsedNextLevelData = nullptr;
    mutable std::map<int32_t, ResourceList> _dataAvailableByLevelCache;
    mutable std::vector<CharacterFormation *> _availableCharacterFormationsCache;
    mutable MarketsData *_marketsData = nullptr;
    mutable uint32_t _marketsGeneration = 0;
    mutable int32_t _loggedEntryLevel = 0; // the last level reported beyond the entries
};

} // namespace game
