#pragma once
// The level's building queries, answered from live groups of the context
// "Game": buildings with their view, the component of the query and no
// `Destroyed` flag, so a flagged building drops out of every answer at once.
//
// Lists are buffers that the provider owns: each call clears its buffer,
// refills it in group order and returns it, so a returned list is valid only
// until the next call that refills the same buffer. A caller that walks a
// list while it may make such a call copies the list first; walking a buffer
// while it is refilled is undefined behaviour. Buffers shared:
// - `GetAllBuildings` and the four searches by guid, id and name (and the
//   upgrade checks of IUpgradeProvider, which call `GetAllBuildings`);
// - `GetOpenIslands` and `GetActiveOpenIsland`.
// Every other list has a buffer of its own. Single results are nothing
// (nullptr) when there is no answer; no query raises or logs for that.
// Entities, views and components are plain pointers for the current call;
// anything kept past the frame is kept as an EntityRef or ObjectRef.

#include "engine/scene/ObjectRef.h"

#include <span>
#include <string_view>
#include <vector>

namespace game {

class BuildingView;
class CharacterFormation;
class GameEntity;
class OcOpenIsland;
class OcTradeTent;

class IBuildingsProvider {
public:
    using EntityList = std::vector<GameEntity *>;
    // The tents a bot may visit, kept weakly: a destroyed tent reads as none.
    using TradeTentList = std::span<const engine::ObjectRef<OcTradeTent>>;

    virtual ~IBuildingsProvider() = default;

    // Every live building.
    virtual const EntityList &GetAllBuildings() = 0;

    // The first building of a kind, or nothing.
    virtual BuildingView *GetTownHall() = 0;
    virtual BuildingView *GetCastleExpandMain() = 0;
    virtual GameEntity *GetTownHallEntity() = 0;
    virtual GameEntity *GetMarketEntity() = 0;
    virtual GameEntity *GetCharacterUpgradeEntity() = 0;
    virtual GameEntity *GetUnitUpgradeEntity() = 0;
    virtual GameEntity *GetCharacterLevelEntity() = 0;

    // Every live building of a kind.
    virtual const EntityList &GetBuildTriggerEntities() = 0;
    virtual const EntityList &GetProductionsCharacter() = 0;
    virtual const EntityList &GetProductionsAdvanceCharacter() = 0;
    virtual const EntityList &GetProductionResourcesBot() = 0;
    virtual const EntityList &GetProductionTradeBot() = 0;
    virtual const EntityList &GetProductionSellerBot() = 0;
    virtual const EntityList &GetProductionTransporterBot() = 0;
    virtual const EntityList &GetProduceZones() = 0;
    virtual const EntityList &GetAttackBuildings() = 0;
    virtual const EntityList &GetBallista() = 0;
    virtual const EntityList &GetOpenIslands() = 0;
    // The activated island of the highest sort order; the earlier one wins a tie.
    virtual OcOpenIsland *GetActiveOpenIsland() = 0;
    virtual const EntityList &GetCastles() = 0;

    // Searches of `GetAllBuildings()`: the first match, or nothing.
    virtual BuildingView *GetBuildingViewByGuid(std::string_view guid) = 0;
    virtual BuildingView *GetBuildingViewById(std::string_view id) = 0;
    // By the name of the view's scene object.
    virtual GameEntity *GetBuildingEntityByPrefabName(std::string_view buildingName) = 0;
    virtual GameEntity *GetBuildingEntityByBuildingDataId(std::string_view id) = 0;

    virtual const EntityList &GetSquadRepairBuildings() = 0;
    virtual const EntityList &GetUpgradeByCastleLevelUp() = 0;
    virtual const EntityList &GetUnlockByCastleLevelUp() = 0;
    virtual const EntityList &GeTradeTents() = 0;
    virtual const EntityList &GetCollectionZones() = 0;

    // Trade tents. Missing, destroyed, entity-less and unbuilt tents are skipped.
    // The built tent whose shortest queue is shortest and still has a free
    // place within the market row's queue size; the first of equal ones wins.
    virtual OcTradeTent *GetMinOrderTradeTent(TradeTentList tradeTents) = 0;
    // The first tent with an available queue that no seller serves, and that
    // queue in `characterFormation`; nothing and nothing when there is none.
    virtual OcTradeTent *GetTradeTentWithoutSeller(TradeTentList tradeTents,
                                                   CharacterFormation *&characterFormation) = 0;
};

} // namespace game
