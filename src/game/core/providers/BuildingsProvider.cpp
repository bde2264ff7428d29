/*
 * Answers questions about the level's buildings from entity groups that are set up once in the
 * constructor. List getters fill a buffer kept for their kind, single getters take the first
 * entity of a group, and lookups by guid, name or id scan all buildings in order. The trade tent
 * queries work on a list supplied by the caller instead: they drop tents that are not built, then
 * look at the formations of the rest.
 */
#include "game/core/providers/BuildingsProvider.h"

#include "game/battle/formations/CharacterFormation.h"
#include "game/buildings/components/BuildingComponents.h"
#include "game/buildings/components/BuildingView.h"
#include "game/characters/CharacterView.h"
#include "game/config/tables/BuildingData.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/providers/ProviderReads.h"
#include "game/economy/trade/OcTradeTent.h"
#include "game/economy/trade/TradeTentLevelData.h"

#include <cstdint>
#include <limits>

namespace game {
namespace {

// Pairs `x` with the building-view matcher, because ViewOf reads that component from the group's
// entities without checking for it.
LiveGroups::Group &Buildings(GameContext &context, const engine::Matcher &x) {
    return LiveGroups::Of(context, GameMatcher::BuildingView(), x);
}

// Accepts null, so the result of a lookup or of LiveGroups::First can be passed straight in. A
// non-null entity must have the building-view component.
BuildingView *ViewOf(const GameEntity *entity) {
    return entity != nullptr ? entity->buildingView().BuildingView.Get() : nullptr;
}

} // namespace

// Binds every group up front, so the getters do no matching setup of their own. The context has to
// outlive the provider.
BuildingsProvider::BuildingsProvider(GameContext &context)
    : _groupBuildingView(LiveGroups::Of(context, GameMatcher::BuildingView())),
      _groupTownHall(Buildings(context, GameMatcher::TownHall())),
      _groupCastleExpandMain(Buildings(context, GameMatcher::CastleExpandMain())),
      _groupMarket(Buildings(context, GameMatcher::ResourceExchanger())),
      _groupCharacterUpgrade(Buildings(context, GameMatcher::BuildingCharacterUpgrade())),
      _groupUnitUpgrade(Buildings(context, GameMatcher::UnitUpgrade())),
      _groupCharacterLevel(Buildings(context, GameMatcher::BuildingCharacterLevel())),
      _groupBuildTrigger(Buildings(context, GameMatcher::BuildTrigger())),
      _groupProductionCharacters(Buildings(context, GameMatcher::ProductionCharacter())),
      _groupProductionAdvanceCharacters(Buildings(context, GameMatcher::ProductionAdvancedCharacter())),
      _groupProductionResourcesBot(Buildings(context, GameMatcher::ProductionResourcesBot())),
      _groupProductionTradeBot(Buildings(context, GameMatcher::ProductionTraderBot())),
      _groupProductionSellerBot(Buildings(context, GameMatcher::ProductionSellerBot())),
      _groupProductionTransporterBot(Buildings(context, GameMatcher::ProductionResourcesTransportBot())),
      _groupProduceZone(Buildings(context, GameMatcher::ProduceZone())),
      _groupAttackBuildings(Buildings(context, GameMatcher::BuildingAttack())),
      _groupBallista(Buildings(context, GameMatcher::Ballista())),
      _groupOpenIsland(Buildings(context, GameMatcher::OpenIsland())),
      _groupCastle(Buildings(context, GameMatcher::Castle())),
      _groupSquadRepairBuildings(Buildings(context, GameMatcher::BuildingSquadRepair())),
      _groupUpgradeByCastleLevelUp(Buildings(context, GameMatcher::UpgradeByCastleLevelUp())),
      _groupUnlockByCastleLevelUp(Buildings(context, GameMatcher::UnlockByCastleLevelUp())),
      _groupTradeTent(Buildings(context, GameMatcher::TradeTent())),
      _groupCollectionZone(Buildings(context, GameMatcher::BuildingCollectionZone())) {}

// Returns a reference to a member buffer that the next call fills again. The lookups by guid,
// prefab name and data id call this too, so using one of them while walking this list refills the
// list being walked. Other list getters have buffers of their own and do not disturb it.
const IBuildingsProvider::EntityList &BuildingsProvider::GetAllBuildings() {
    return LiveGroups::Fill(_groupBuildingView, _bufferBuildingView);
}

BuildingView *BuildingsProvider::GetTownHall() {
    return ViewOf(GetTownHallEntity());
}
// Gives null when no such building exists, since ViewOf passes a missing entity through.
BuildingView *BuildingsProvider::GetCastleExpandMain() {
    return ViewOf(LiveGroups::First(_groupCastleExpandMain));
}
GameEntity *BuildingsProvider::GetTownHallEntity() {
    return LiveGroups::First(_groupTownHall);
}
GameEntity *BuildingsProvider::GetMarketEntity() {
    return LiveGroups::First(_groupMarket);
}
GameEntity *BuildingsProvider::GetCharacterUpgradeEntity() {
    return LiveGroups::First(_groupCharacterUpgrade);
}
GameEntity *BuildingsProvider::GetUnitUpgradeEntity() {
    return LiveGroups::First(_groupUnitUpgrade);
}
GameEntity *BuildingsProvider::GetCharacterLevelEntity() {
    return LiveGroups::First(_groupCharacterLevel);
}

// This and the list getters below follow the pattern of GetAllBuildings, each with its own group
// and buffer. A caller that needs the list beyond the next call of the same getter should copy it.
const IBuildingsProvider::EntityList &BuildingsProvider::GetBuildTriggerEntities() {
    return LiveGroups::Fill(_groupBuildTrigger, _bufferBuildTrigger);
}
const IBuildingsProvider::EntityList &BuildingsProvider::GetProductionsCharacter() {
    return LiveGroups::Fill(_groupProductionCharacters, _bufferProductionCharacters);
}
const IBuildingsProvider::EntityList &BuildingsProvider::GetProductionsAdvanceCharacter() {
    return LiveGroups::Fill(_groupProductionAdvanceCharacters, _bufferProductionAdvanceCharacters);
}
const IBuildingsProvider::EntityList &BuildingsProvider::GetProductionResourcesBot() {
    return LiveGroups::Fill(_groupProductionResourcesBot, _bufferProductionResourcesBot);
}
const IBuildingsProvider::EntityList &BuildingsProvider::GetProductionTradeBot() {
    return LiveGroups::Fill(_groupProductionTradeBot, _bufferProductionTradeBot);
}
const IBuildingsProvider::EntityList &BuildingsProvider::GetProductionSellerBot() {
    return LiveGroups::Fill(_groupProductionSellerBot, _bufferProductionSellerBot);
}
const IBuildingsProvider::EntityList &BuildingsProvider::GetProductionTransporterBot() {
    return LiveGroups::Fill(_groupProductionTransporterBot, _bufferProductionTransporterBot);
}
const IBuildingsProvider::EntityList &BuildingsProvider::GetProduceZones() {
    return LiveGroups::Fill(_groupProduceZone, _bufferProduceZone);
}
const IBuildingsProvider::EntityList &BuildingsProvider::GetAttackBuildings() {
    return LiveGroups::Fill(_groupAttackBuildings, _bufferAttackBuildings);
}
const IBuildingsProvider::EntityList &BuildingsProvider::GetBallista() {
    return LiveGroups::Fill(_groupBallista, _bufferBallista);
}
const IBuildingsProvider::EntityList &BuildingsProvider::GetOpenIslands() {
    return LiveGroups::Fill(_groupOpenIsland, _bufferOpenIsland);
}

// Picks the activated island with the highest SortOrder, or null if none is activated. For orders
// 2, 5 and 5 the answer is the first 5, as a tie keeps the earlier one. It refills the buffer
// behind GetOpenIslands.
OcOpenIsland *BuildingsProvider::GetActiveOpenIsland() {
    OcOpenIsland *answer = nullptr;
    for (GameEntity *entity : GetOpenIslands()) {
        OcOpenIsland *island = entity->openIsland().Data.Get();
        if (island == nullptr || !island->IsActivate)
            continue;
        // Only a strictly greater order replaces the earlier island.
        if (answer == nullptr || island->SortOrder > answer->SortOrder)
            answer = island;
    }
    return answer;
}

const IBuildingsProvider::EntityList &BuildingsProvider::GetCastles() {
    return LiveGroups::Fill(_groupCastle, _bufferCastle);
}

// A linear scan where the first match wins. Entities whose view is missing are skipped, so a
// building without a view cannot be found this way.
BuildingView *BuildingsProvider::GetBuildingViewByGuid(std::string_view guid) {
    for (GameEntity *entity : GetAllBuildings()) {
        BuildingView *view = ViewOf(entity);
        if (view != nullptr && view->guid == guid)
            return view;
    }
    return nullptr;
}

// Null covers two cases: no building has the id, or the view is missing.
BuildingView *BuildingsProvider::GetBuildingViewById(std::string_view id) {
    return ViewOf(GetBuildingEntityByBuildingDataId(id));
}

// Compares the full name of the scene object, case included, so an object renamed at run time is
// no longer found under its old name.
GameEntity *BuildingsProvider::GetBuildingEntityByPrefabName(std::string_view buildingName) {
    for (GameEntity *entity : GetAllBuildings()) {
        BuildingView *view = ViewOf(entity);
        if (view != nullptr && view->GameObject() != nullptr && view->GameObject()->Name() == buildingName)
            return entity;
    }
    return nullptr;
}

// Several buildings may share one data id; the first in group order is returned. Views without
// data are skipped before the id is read.
GameEntity *BuildingsProvider::GetBuildingEntityByBuildingDataId(std::string_view id) {
    for (GameEntity *entity : GetAllBuildings()) {
        BuildingView *view = ViewOf(entity);
        if (view != nullptr && view->buildingData != nullptr && view->buildingData->Id() == id)
            return entity;
    }
    return nullptr;
}

const IBuildingsProvider::EntityList &BuildingsProvider::GetSquadRepairBuildings() {
    return LiveGroups::Fill(_groupSquadRepairBuildings, _bufferSquadRepairBuildings);
}
const IBuildingsProvider::EntityList &BuildingsProvider::GetUpgradeByCastleLevelUp() {
    return LiveGroups::Fill(_groupUpgradeByCastleLevelUp, _bufferUpgradeByCastleLevelUp);
}
const IBuildingsProvider::EntityList &BuildingsProvider::GetUnlockByCastleLevelUp() {
    return LiveGroups::Fill(_groupUnlockByCastleLevelUp, _bufferUnlockByCastleLevelUp);
}
const IBuildingsProvider::EntityList &BuildingsProvider::GeTradeTents() {
    return LiveGroups::Fill(_groupTradeTent, _bufferTradeTent);
}
const IBuildingsProvider::EntityList &BuildingsProvider::GetCollectionZones() {
    return LiveGroups::Fill(_groupCollectionZone, _bufferCollectionZone);
}

// Gatekeeper for the tent queries: the entity, its view and its scene object must all be present,
// and the level must not be 0. HasQueuePlace relies on this, as it reads the view's level without
// checks of its own.
bool BuildingsProvider::IsBuiltTent(const engine::ObjectRef<OcTradeTent> &tent) {
    if (tent.IsNone())
        return false;
    GameEntity *entity = tent->Entity();
    // A building flagged this frame is already gone from every answer.
    if (entity == nullptr || entity->isDestroyed() || !entity->hasBuildingView())
        return false;
    BuildingView *view = ViewOf(entity);
    if (view == nullptr || view->GameObject() == nullptr || !view->GameObject()->Exists())
        return false;
    return view->level != 0;
}

// Must be called on a tent that passed IsBuiltTent. The tent has a place when its formation has a
// free item and that item's index fits the queue size of the tent's current level.
bool BuildingsProvider::HasQueuePlace(const OcTradeTent &tent) {
    CharacterFormation *formation = ProviderReads::GetCharacterFormationByMinOrder(tent);
    if (formation == nullptr)
        return false;
    int32_t index = 0;
    if (formation->GetFreeItem(index) == nullptr)
        return false;
    // A level the market has no row for offers no place (rather than reading a missing row).
    const TradeTentLevelData *row = ProviderReads::GetDataByBuildingLevel(tent, ViewOf(tent.Entity())->level);
    if (row == nullptr)
        return false;
    // Indexes start at 0, so a maximum of 3 admits 0, 1 and 2 and refuses 3, and a maximum of 0
    // admits none. The 64-bit arithmetic keeps the subtraction from overflowing.
    return static_cast<int64_t>(index) <= static_cast<int64_t>(row->maximumQueueSize) - 1;
}

// Chooses the tent with the fewest characters in its formation, among built tents with a queue
// place. Candidates are collected first and compared afterwards. The result is null when no tent
// qualifies.
OcTradeTent *BuildingsProvider::GetMinOrderTradeTent(TradeTentList tradeTents) {
    // The cache is a member reused between calls and holds raw pointers, so its old content must
    // go before anything is compared.
    _tradeTentsCache.clear();
    for (const engine::ObjectRef<OcTradeTent> &tent : tradeTents) {
        if (IsBuiltTent(tent) && HasQueuePlace(*tent))
            _tradeTentsCache.push_back(tent.Get());
    }
    OcTradeTent *choice = nullptr;
    // Starting at the largest float lets the first candidate with a formation win its comparison.
    float fewest = std::numeric_limits<float>::max();
    for (OcTradeTent *tent : _tradeTentsCache) {
        const CharacterFormation *formation = ProviderReads::GetCharacterFormationByMinOrder(*tent);
        if (formation == nullptr)
            continue;
        float count = static_cast<float>(formation->Character.size());
        // The strict comparison keeps the earlier tent on a tie: counts of 4, 2 and 2 give the
        // second tent.
        if (count < fewest) {
            fewest = count;
            choice = tent;
        }
    }
    return choice;
}

// Returns the first built tent, in the caller's order, that has an available formation without a
// seller, and hands that formation out as well. Queue places and character counts play no part
// here.
OcTradeTent *BuildingsProvider::GetTradeTentWithoutSeller(TradeTentList tradeTents,
                                                          CharacterFormation *&characterFormation) {
    // Cleared up front so that a null return comes with a null formation and no value left from
    // the caller.
    characterFormation = nullptr;
    for (const engine::ObjectRef<OcTradeTent> &tent : tradeTents) {
        if (!IsBuiltTent(tent))
            continue;
        for (CharacterFormation *formation : ProviderReads::GetAvailableCharacterFormations(*tent)) {
            // If both formations of the first tent have sellers and the second tent's second one
            // has none, the second tent is returned with that formation.
            if (formation != nullptr && formation->Seller.IsNone()) {
                characterFormation = formation;
                return tent.Get();
            }
        }
    }
    return nullptr;
}

} // namespace game
