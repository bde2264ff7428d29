/*
 * Answers every building query with a fixed result: list queries return one shared empty vector,
 * and single results are nullptr. No query reads a context or calls another query, so there is no
 * order of calls to keep. A derived class overrides the queries it wants to answer and inherits
 * the empty answer for the others.
 */
#pragma once
// A buildings lookup of a level without buildings: every list is empty and
// every search finds none. Tools and doubles derive from it.

#include "game/core/providers/IBuildingsProvider.h"

namespace game {

class NullBuildingsProvider : public IBuildingsProvider {
public:
    // Overriding this alone does not feed the searches below: they return nullptr without looking
    // at the list, so a derived class that supplies buildings overrides the searches it needs too.
    const EntityList &GetAllBuildings() override { return _empty; }
    // The view and the entity of the town hall are separate answers; a derived class that has one
    // overrides both to stay consistent.
    BuildingView *GetTownHall() override { return nullptr; }
    BuildingView *GetCastleExpandMain() override { return nullptr; }
    GameEntity *GetTownHallEntity() override { return nullptr; }
    GameEntity *GetMarketEntity() override { return nullptr; }
    GameEntity *GetCharacterUpgradeEntity() override { return nullptr; }
    GameEntity *GetUnitUpgradeEntity() override { return nullptr; }
    GameEntity *GetCharacterLevelEntity() override { return nullptr; }
    const EntityList &GetBuildTriggerEntities() override { return _empty; }
    const EntityList &GetProductionsCharacter() override { return _empty; }
    const EntityList &GetProductionsAdvanceCharacter() override { return _empty; }
    const EntityList &GetProductionResourcesBot() override { return _empty; }
    const EntityList &GetProductionTradeBot() override { return _empty; }
    const EntityList &GetProductionSellerBot() override { return _empty; }
    const EntityList &GetProductionTransporterBot() override { return _empty; }
    const EntityList &GetProduceZones() override { return _empty; }
    const EntityList &GetAttackBuildings() override { return _empty; }
    const EntityList &GetBallista() override { return _empty; }
    const EntityList &GetOpenIslands() override { return _empty; }
    // Independent of GetOpenIslands in the same way: a derived class with islands has to choose
    // the active one itself.
    OcOpenIsland *GetActiveOpenIsland() override { return nullptr; }
    const EntityList &GetCastles() override { return _empty; }
    BuildingView *GetBuildingViewByGuid(std::string_view) override { return nullptr; }
    BuildingView *GetBuildingViewById(std::string_view) override { return nullptr; }
    GameEntity *GetBuildingEntityByPrefabName(std::string_view) override { return nullptr; }
    GameEntity *GetBuildingEntityByBuildingDataId(std::string_view) override { return nullptr; }
    const EntityList &GetSquadRepairBuildings() override { return _empty; }
    const EntityList &GetUpgradeByCastleLevelUp() override { return _empty; }
    const EntityList &GetUnlockByCastleLevelUp() override { return _empty; }
    const EntityList &GeTradeTents() override { return _empty; }
    const EntityList &GetCollectionZones() override { return _empty; }
    // The tents passed in are ignored, so even a list of built tents gives nullptr.
    OcTradeTent *GetMinOrderTradeTent(TradeTentList) override { return nullptr; }
    OcTradeTent *GetTradeTentWithoutSeller(TradeTentList, CharacterFormation *&) override { return nullptr; }

private:
    // Private and handed out only as const, so it stays empty; a derived class that returns filled
    // lists needs storage of its own. The returned references are valid as long as the provider
    // lives.
    EntityList _empty;
};

} // namespace game
