/*
 * Answers what a trade tent can do at its current building level: which resources it takes, how
 * much of each it holds and which customer queues are open. Two sources are joined here, the
 * scene's levelData entries, counted from the first up to the building level, and the config rows
 * reached through the entity's building view. Config rows are looked up lazily and cached as raw
 * pointers, so lookups go through Markets() first, which drops the caches once the rows have been
 * rebuilt.
 */
#include "game/economy/trade/OcTradeTent.h"

#include "game/battle/formations/CharacterFormation.h"
#include "game/battle/formations/StockFormation.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/MarketsData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/economy/trade/TradeTentLevelData.h"
#include "game/screens/common/UiBuildingMarketCapacityView.h"
#include "game/screens/common/UiWorldCanvasViews.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace game {
namespace {

// Lets optional scene references stay unset: an empty one is skipped.
void SetActive(const engine::ObjectRef<engine::SceneObject> &object, bool active) {
    if (object)
        object->SetActive(active);
}

} // namespace

CharacterFormation *OcTradeTentLevelData::CharacterFormation() const {
    return characterFormation.Get();
}
TriggerZone *OcTradeTentLevelData::TradeTriggerZonePlayer() const {
    return tradeTriggerZonePlayer.Get();
}
UiMarketTradeView *OcTradeTentLevelData::UiMarketTradeView() const {
    return uiMarketTradeView.Get();
}

TriggerZone *OcTradeTent::PlayerActivateTriggerZone() const {
    return playerActivateTriggerZone.Get();
}
TriggerZone *OcTradeTent::CollectTriggerZone() const {
    return collectTriggerZone.Get();
}
engine::Transform *OcTradeTent::CollectDropPoint() const {
    return collectDropPoint.Get();
}
TriggerZone *OcTradeTent::TradeTriggerZonePlayerLeader() const {
    return tradeTriggerZonePlayerLeader.Get();
}
TriggerZone *OcTradeTent::TradeTriggerZonePlayer() const {
    return tradeTriggerZonePlayer.Get();
}
UiBuildingMarketCapacityView *OcTradeTent::UiBuildingMarketCapacityView() const {
    return uiBuildingMarketCapacityView.Get();
}

// Registers the tent on its entity, then brings the scene to its starting look: both trade markers
// and the capacity canvas hidden, the stock piles initialised.
void OcTradeTent::Init() {
    Entity()->AddTradeTent(this);
    for (const OcTradeTentLevelData &entry : levelData) {
        if (UiMarketTradeView *marker = entry.UiMarketTradeView()) {
            SetActive(marker->isOkRoot, false);
            SetActive(marker->isErrorRoot, false);
        }
    }
    // The game:: prefix is needed because inside this class the plain name means the accessor,
    // which hides the type.
    if (game::UiBuildingMarketCapacityView *canvas = UiBuildingMarketCapacityView())
        canvas->GameObject().SetActive(false);
    for (const engine::ObjectRef<StockFormation> &pile : _stockFormations) {
        if (pile)
            pile->Init();
    }
}

// Gives 0 while the entity or its building view is absent, which the callers here treat as not
// built: no queues are open and no resource list exists.
int32_t OcTradeTent::BuildingLevel() const {
    GameEntity *entity = Entity();
    BuildingView *view =
        entity != nullptr && entity->hasBuildingView() ? entity->buildingView().BuildingView.Get() : nullptr;
    return view != nullptr ? view->Level() : 0;
}

// Finds the config table on first use and keeps it; as long as the view or its config is missing,
// the result is null and the next call tries again. Each successful call also checks the
// generation, so call this before touching any cached row.
MarketsData *OcTradeTent::Markets() const {
    if (_marketsData == nullptr) {
        GameEntity *entity = Entity();
        BuildingView *view =
            entity != nullptr && entity->hasBuildingView() ? entity->buildingView().BuildingView.Get() : nullptr;
        if (view != nullptr && view->gameConfig != nullptr)
            _marketsData = view->gameConfig->GetMarketsData();
    }
    if (_marketsData != nullptr)
        CheckGeneration();
    return _marketsData;
}

// Expects _marketsData to be set. Compares the table's generation with the one the caches were
// filled under.
void OcTradeTent::CheckGeneration() const {
    if (_marketsData->Generation() == _marketsGeneration)
        return;
    // The rows were rebuilt: what the caches point at is gone.
    _marketsGeneration = _marketsData->Generation();
    _lastUsedLevelData = nullptr;
    _lastUsedNextLevelData = nullptr;
    _dataAvailableByLevelCache.clear();
}

// Returns a reference to a static empty string when there is no building data, so the reference is
// valid on that path too.
const std::string &OcTradeTent::BuildingDataId() const {
    static const std::string kNone;
    GameEntity *entity = Entity();
    BuildingView *view =
        entity != nullptr && entity->hasBuildingView() ? entity->buildingView().BuildingView.Get() : nullptr;
    return view != nullptr && view->BuildingData() != nullptr ? view->BuildingData()->Id() : kNone;
}

const TradeTentLevelData *OcTradeTent::GetDataByBuildingLevel(int32_t level) const {
    // Must come before the cache test below: it may reset _lastUsedLevelData, which would
    // otherwise be read after its row was gone.
    MarketsData *markets = Markets();
    if (_lastUsedLevelData != nullptr && _lastUsedLevelData->buildingLevel == level)
        return _lastUsedLevelData;
    const TradeTentLevelData *row = markets != nullptr ? markets->GetDataByLevel(BuildingDataId(), level) : nullptr;
    if (row != nullptr) {
        _lastUsedLevelData = row;
        return row;
    }
    engine::Log::ErrorF("", "OcTradeTent GetDataByBuildingLevel {0} TradeTentLevelData error level : {1}",
                        BuildingDataId(), level);
    // Falls back to the last row that was found, so the result can belong to another level, or be
    // null if none was ever found. Check buildingLevel where the exact level matters.
    return _lastUsedLevelData;
}

// Has its own cache slot, so asking for the current and the next level in turn does not evict
// either. A missing row is an ordinary result here: null, with no log and no fallback to an older
// row.
const TradeTentLevelData *OcTradeTent::GetDataByNextBuildingLevel(int32_t level) const {
    MarketsData *markets = Markets();
    if (_lastUsedNextLevelData != nullptr && _lastUsedNextLevelData->buildingLevel == level)
        return _lastUsedNextLevelData;
    const TradeTentLevelData *row = markets != nullptr ? markets->GetDataByLevel(BuildingDataId(), level) : nullptr;
    if (row != nullptr)
        _lastUsedNextLevelData = row;
    return row;
}

// Collects the resources unlocked up to a level, one entry per currency. Level 0 gives null, while
// a level without rows gives an empty list. The entries point into the config rows and are valid
// until those are rebuilt.
const OcTradeTent::ResourceList *OcTradeTent::GetResourceLevelDataAvailableByLevel(int32_t level) const {
    if (level == 0)
        return nullptr;
    MarketsData *markets = Markets();
    auto found = _dataAvailableByLevelCache.find(level);
    if (found != _dataAvailableByLevelCache.end())
        return &found->second;
    ResourceList &list = _dataAvailableByLevelCache[level];
    // Walks downwards so that the highest level's entry for a currency wins. If level 3 lists wood
    // and level 1 lists wood and stone, the list for 3 holds wood from level 3 and stone from
    // level 1.
    for (int32_t from = level; from >= 1 && markets != nullptr; --from) {
        const TradeTentLevelData *row = markets->GetDataByLevel(BuildingDataId(), from);
        if (row == nullptr)
            continue;
        for (const TradeTentResourceLevelData &resource : row->ResourceLevelData()) {
            if (!HasInDataAvailableByLevel(resource, list))
                list.push_back(&resource);
        }
    }
    return &list;
}

bool OcTradeTent::HasInDataAvailableByLevel(const TradeTentResourceLevelData &resource, const ResourceList &list) {
    return std::any_of(list.begin(), list.end(), [&](const TradeTentResourceLevelData *entry) {
        return entry->CurrencyId() == resource.CurrencyId();
    });
}

// A currency that is not in the list has capacity 0, the same as no room at all.
int32_t OcTradeTent::GetMaxCapacity(const CurrencyData &currency, const ResourceList &list) {
    for (const TradeTentResourceLevelData *entry : list) {
        if (entry->CurrencyId() == currency.Id())
            return entry->MaxCapacity();
    }
    return 0;
}

// Number of levelData entries in use: the building level, kept between 0 and the entry count. With
// 3 entries, level 2 gives 2 and level 5 gives 3.
size_t OcTradeTent::BuiltEntryCount() const {
    const int32_t level = std::max(BuildingLevel(), 0);
    // The level is remembered so that the error is logged once and not at every call while the
    // tent stays at that level.
    if (static_cast<size_t>(level) > levelData.size() && _loggedEntryLevel != level) {
        _loggedEntryLevel = level;
        engine::Log::ErrorF("OcTradeTent",
                            "{0} is at level {1} but has {2} level entries; the levels beyond have no queue",
                            ObjectName(), level, levelData.size());
    }
    return std::min(static_cast<size_t>(level), levelData.size());
}

CharacterFormation *OcTradeTent::GetCharacterFormationByMinOrder() const {
    CharacterFormation *best = nullptr;
    const size_t count = BuiltEntryCount();
    for (size_t i = 0; i < count; ++i) {
        CharacterFormation *queue = levelData[i].CharacterFormation();
        if (queue == nullptr)
            continue;
        // Strictly less, so the earlier entry wins a tie: queues of 3, 1 and 1 characters give the
        // second.
        if (best == nullptr || queue->Character.size() < best->Character.size())
            best = queue;
    }
    return best;
}

// The returned vector is a shared member refilled by each call; copy it if it has to outlive the
// next one.
const std::vector<CharacterFormation *> &OcTradeTent::GetAvailableCharacterFormations() const {
    _availableCharacterFormationsCache.clear();
    const size_t count = BuiltEntryCount();
    for (size_t i = 0; i < count; ++i) {
        if (CharacterFormation *queue = levelData[i].CharacterFormation())
            _availableCharacterFormationsCache.push_back(queue);
    }
    return _availableCharacterFormationsCache;
}

// Searches all entries, including those above the building level.
const OcTradeTentLevelData *OcTradeTent::GetDataByCharacterFormation(const CharacterFormation *formation) const {
    for (const OcTradeTentLevelData &entry : levelData) {
        // Without the null test, a null formation would match the first entry that has no queue.
        if (formation != nullptr && entry.CharacterFormation() == formation)
            return &entry;
    }
    return nullptr;
}

} // namespace game
