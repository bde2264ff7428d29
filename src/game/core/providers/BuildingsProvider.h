/*
 * Answers each building query from a live group bound at construction. A group behind a list query
 * is paired with a buffer that the query refills and returns by reference, while the six groups
 * without a buffer belong to queries for a single building. Some queries share a buffer, so the
 * order of calls matters to a caller that still holds a list. The two tent choices differ from the
 * rest: their candidates come from the caller's list.
 */
#pragma once
// The level's building queries over the context "Game" (see IBuildingsProvider).
// It takes its 24 live groups when constructed and keeps them for its life.

#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/providers/LiveGroups.h"

namespace game {

class GameContext;

class BuildingsProvider final : public IBuildingsProvider {
public:
    // The groups are reference members, so the initialiser list has to bind every one of them.
    // They are bound in the order of their declaration below, whatever order the list is written
    // in.
    explicit BuildingsProvider(GameContext &context);

    const EntityList &GetAllBuildings() override;

    BuildingView *GetTownHall() override;
    BuildingView *GetCastleExpandMain() override;
    GameEntity *GetTownHallEntity() override;
    GameEntity *GetMarketEntity() override;
    GameEntity *GetCharacterUpgradeEntity() override;
    GameEntity *GetUnitUpgradeEntity() override;
    GameEntity *GetCharacterLevelEntity() override;

    const EntityList &GetBuildTriggerEntities() override;
    const EntityList &GetProductionsCharacter() override;
    const EntityList &GetProductionsAdvanceCharacter() override;
    const EntityList &GetProductionResourcesBot() override;
    const EntityList &GetProductionTradeBot() override;
    const EntityList &GetProductionSellerBot() override;
    const EntityList &GetProductionTransporterBot() override;
    const EntityList &GetProduceZones() override;
    const EntityList &GetAttackBuildings() override;
    const EntityList &GetBallista() override;
    const EntityList &GetOpenIslands() override;
    OcOpenIsland *GetActiveOpenIsland() override;
    const EntityList &GetCastles() override;

    // A loop over GetAllBuildings() that calls this search for each entity refills the very vector
    // it is walking, which invalidates its iterators; copy the list before such a loop.
    BuildingView *GetBuildingViewByGuid(std::string_view guid) override;
    BuildingView *GetBuildingViewById(std::string_view id) override;
    GameEntity *GetBuildingEntityByPrefabName(std::string_view buildingName) override;
    GameEntity *GetBuildingEntityByBuildingDataId(std::string_view id) override;

    const EntityList &GetSquadRepairBuildings() override;
    const EntityList &GetUpgradeByCastleLevelUp() override;
    const EntityList &GetUnlockByCastleLevelUp() override;
    const EntityList &GeTradeTents() override;
    const EntityList &GetCollectionZones() override;

    // The list is a span: passing it by value copies no tents, and the caller's array has to stay
    // alive and unchanged during the call.
    OcTradeTent *GetMinOrderTradeTent(TradeTentList tradeTents) override;
    // Gives two results: the tent as the return value, and its queue through `characterFormation`,
    // a reference to the caller's own pointer.
    OcTradeTent *GetTradeTentWithoutSeller(TradeTentList tradeTents, CharacterFormation *&characterFormation) override;

private:
    using Group = LiveGroups::Group;

    // A tent that is live, has its entity and is built.
    static bool IsBuiltTent(const engine::ObjectRef<OcTradeTent> &tent);
    // Whether the tent's shortest queue has a free place within its market row.
    static bool HasQueuePlace(const OcTradeTent &tent);

    // References cannot be rebound, so a provider cannot be assigned to or moved over to another
    // context; a new context needs a new provider.
    Group &_groupBuildingView;
    Group &_groupTownHall;
    Group &_groupCastleExpandMain;
    Group &_groupMarket;
    Group &_groupCharacterUpgrade;
    Group &_groupUnitUpgrade;
    Group &_groupCharacterLevel;
    Group &_groupBuildTrigger;
    Group &_groupProductionCharacters;
    Group &_groupProductionAdvanceCharacters;
    Group &_groupProductionResourcesBot;
    Group &_groupProductionTradeBot;
    Group &_groupProductionSellerBot;
    Group &_groupProductionTransporterBot;
    Group &_groupProduceZone;
    Group &_groupAttackBuildings;
    Group &_groupBallista;
    Group &_groupOpenIsland;
    Group &_groupCastle;
    Group &_groupSquadRepairBuildings;
    Group &_groupUpgradeByCastleLevelUp;
    Group &_groupUnlockByCastleLevelUp;
    Group &_groupTradeTent;
    Group &_groupCollectionZone;

    // The buffers are members because queries return references to them, which must outlive the
    // call. A new list query needs a buffer of its own here, or its callers fall under the sharing
    // rule too.
    EntityList _bufferBuildingView; // GetAllBuildings and the four searches
    EntityList _bufferBuildTrigger;
    EntityList _bufferProductionCharacters;
    EntityList _bufferProductionAdvanceCharacters;
    EntityList _bufferProductionResourcesBot;
    EntityList _bufferProductionTradeBot;
    EntityList _bufferProductionSellerBot;
    EntityList _bufferProductionTransporterBot;
    EntityList _bufferProduceZone;
    EntityList _bufferAttackBuildings;
    EntityList _bufferBallista;
    EntityList _bufferOpenIsland; // GetOpenIslands and GetActiveOpenIsland
    EntityList _bufferCastle;
    EntityList _bufferSquadRepairBuildings;
    EntityList _bufferUpgradeByCastleLevelUp;
    EntityList _bufferUnlockByCastleLevelUp;
    EntityList _bufferTradeTent;
    EntityList _bufferCollectionZone;

    // Plain pointers do not turn into none when a tent is destroyed, unlike the references in the
    // caller's list, so entries left from an earlier call must not be read.
    std::vector<OcTradeTent *> _tradeTentsCache; // candidates of GetMinOrderTradeTent
};

} // namespace game
