/*
 * Sets up a building's collection pile and answers for its limit. Init attaches the zone to the
 * building's entity, which is what brings the building into the per-frame collection system, then
 * prepares the stock formation and checks the level rows against the slots. The limit is computed
 * on request from those rows and the slot count, and credited items are passed on through a
 * stream. Destruction stops a flight still held in the collect zone's CurrencyTween.
 */
#include "game/economy/production/OcCollectionZone.h"

#include "game/battle/formations/StockFormation.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/StockZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/config/tables/BuildingData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/economy/production/ProductionHelpers.h"
#include "game/screens/common/UiWorldCanvasViews.h"
#include "game/ui_framework/ILocalizationSetter.h"

#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>

namespace game {
namespace {

constexpr const char *kOwner = "OcCollectionZone";

} // namespace

void CollectionZoneLevelData::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<CollectionZoneLevelData>("CollectionZoneLevelData")
        .Field("maxResourceAmount", &CollectionZoneLevelData::maxResourceAmount);
}

void OcCollectionZone::RegisterType(engine::TypeRegistry &registry) {
    // The zone's last field is a list of these rows, so their type is registered along with it.
    CollectionZoneLevelData::RegisterType(registry);
    registry.Type<OcCollectionZone>("OcCollectionZone")
        .Field("collectTriggerZone", &OcCollectionZone::collectTriggerZone)
        .Required()
        .Field("stockZone", &OcCollectionZone::stockZone)
        .Required()
        .Field("uiBuildingFullWarningView", &OcCollectionZone::uiBuildingFullWarningView)
        .Field("collectionZoneLevelData", &OcCollectionZone::collectionZoneLevelData);
}

TriggerZone *OcCollectionZone::CollectTriggerZone() const {
    return collectTriggerZone.Get();
}

StockZone *OcCollectionZone::StockZone() const {
    return stockZone.Get();
}

UiBuildingFullWarningView *OcCollectionZone::UiBuildingFullWarningView() const {
    return uiBuildingFullWarningView.Get();
}

void OcCollectionZone::Construct(ILocalizationSetter *localizationSetter) {
    // Qualified with game:: because inside the class the plain name finds the accessor method, not
    // the type; the same goes for StockZone in Init.
    game::UiBuildingFullWarningView *marker = uiBuildingFullWarningView.Get();
    if (marker != nullptr && localizationSetter != nullptr)
        localizationSetter->InitLocalizable(marker);
}

void OcCollectionZone::Inject(engine::Scope &container) {
    container.Inject(*this);
}

void OcCollectionZone::Init() {
    Entity()->AddBuildingCollectionZone(this);
    if (game::StockZone *zone = stockZone.Get()) {
        if (StockFormation *formation = zone->stockFormation.Get())
            formation->Init();
    }
    CheckData();
}

void OcCollectionZone::CheckData() {
    const GameEntity *entity = Entity();
    const BuildingView *view =
        entity != nullptr && entity->hasBuildingView() ? entity->buildingView().BuildingView.Get() : nullptr;
    const BuildingData *data = view != nullptr ? view->BuildingData() : nullptr;
    if (data == nullptr)
        return;
    const int32_t maxLevel = data->MaxLevel();
    const auto rows = static_cast<int32_t>(collectionZoneLevelData.size());
    for (int32_t level = 1; level < maxLevel; ++level) {
        if (level > rows)
            engine::Log::ErrorF(kOwner, "CheckData data error for level : {0}; name : {1}", level, ObjectName());
    }
    // The result of RowForLevel is dereferenced directly below, so an empty table and a top level
    // of 0 have to leave first.
    if (rows == 0 || maxLevel <= 0)
        return;
    const int32_t amount = RowForLevel(collectionZoneLevelData, maxLevel)->maxResourceAmount;
    // A missing stock zone counts as 0 slots. Example: a limit of 12 over 10 slots is logged, and
    // MaxResourceAmount then yields 10 for that level.
    const int32_t slots = stockZone ? stockZone->GetMaxFormationCapacity() : 0;
    if (amount > slots)
        engine::Log::ErrorF(kOwner,
                            "MaxResourceAmount {0} error data for maxLevel : {1}; maxFormationCapacity = {2}; "
                            "MaxResourceAmount = {3}",
                            ObjectName(), maxLevel, slots, amount);
}

const CollectionZoneLevelData *OcCollectionZone::GetDataByBuildingLevel(int32_t level) const {
    if (level <= 0) {
        engine::Log::ErrorF("", "OcCollectionZone CollectionZoneLevelData error level = {0}; {1}", level, ObjectName());
        return nullptr;
    }
    // Levels past the table use the last row: with 3 rows, level 5 gets the third.
    return RowForLevel(collectionZoneLevelData, level);
}

int32_t OcCollectionZone::MaxResourceAmount(int32_t level) const {
    const game::CollectionZoneLevelData *row = GetDataByBuildingLevel(level);
    const int32_t amount = row != nullptr ? row->maxResourceAmount : 0;
    const int32_t slots = stockZone ? stockZone->GetMaxFormationCapacity() : 0;
    return std::min(amount, slots);
}

void OcCollectionZone::CollectCurrency(const CurrencyAmountPtr &amount) {
    // Only reports; the landing callback that calls this has already credited the balance.
    _onCollectCurrency.OnNext(amount);
}

void OcCollectionZone::Dispose() {
    if (TriggerZone *zone = collectTriggerZone.Get(); zone != nullptr && zone->CurrencyTween) {
        zone->CurrencyTween->Kill();
        // Reset after the kill, so a repeated Dispose finds nothing to do.
        zone->CurrencyTween.reset();
    }
}

void OcCollectionZone::OnDestroy() {
    Dispose();
    ObjectComponent::OnDestroy();
}

} // namespace game
