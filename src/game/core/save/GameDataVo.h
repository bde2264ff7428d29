#pragma once
// The saved game: the whole progress of a player. One instance lives for the
// run; services hold references into it and change it in place. Field names
// are the save file's keys, in file order.

#include "game/core/save/LevelVo.h"
#include "game/core/save/SavedCollections.h"
#include "game/core/save/SavedRecords.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

struct GameDataVo {
    // A new profile: every list and table shown empty is its own instance,
    // CreateAccountDateTime is now (UTC).
    GameDataVo();

    SavedText ApplicationVersion;
    DateTime UtcTime; // last write
    int32_t LevelPlayerVirtual = 1;
    int32_t LaunchCount = 0;
    int32_t LastLevelIndex = 0;
    int32_t LastTownHallLevel = 0;
    int32_t LastMarketLevel = 0;
    int32_t LastCharacterUpgradeLevel = 0;
    int32_t PlayerLevel = 0;
    int32_t BallistaLevel = 0;
    int32_t MissionIndex = 0;
    bool HasMissionActiveReward = false;
    std::shared_ptr<MissionProgressDto> MissionProgress;
    int32_t MissionBattleWinCount = 0;
    std::shared_ptr<MissionAnalyticsDto> MissionAnalyticsData; // null until a mission starts
    int32_t UiOfferActivateCount = 0;
    SavedList<int32_t> LevelUpRaw;
    SavedTable<int32_t, int32_t> CompleteLevelStarsCount; // travel level index -> stars
    DateTime CreateAccountDateTime;
    SavedList<std::shared_ptr<UpgradeSequenceDto>> MainPlayerUpgrades; // null until the first upgrade
    SavedTable<std::string, int32_t> UnitsUpgrades;                    // barracks guid -> unit level
    std::shared_ptr<game::LevelVo> LevelVo;                            // the level being played
    std::shared_ptr<game::LevelVo> LevelMainVo;
    SavedList<std::shared_ptr<ArmyTransferVo>> ArmyTransfer;
    SavedTable<std::string, int32_t> Currencies;                                            // currency id -> balance
    SavedTable<std::string, std::shared_ptr<CurrencyTransaction>> CurrenciesAddTransaction; // piece guid -> credit
    SavedList<std::string> PurchaseTransactionsId;
    SavedList<std::string> PurchasesProductId;
    bool HasBuildNoAdsBuilding = false;
    SavedTable<std::string, int32_t> LastRewardCurrenciesInBattleForMissions;
    std::shared_ptr<NoAdsOfferVo> NoAdsOffer;
    bool HasShowMap = false;

    std::string ToString() const;
};

// The saved game as the load service keeps it, with whether it was made for
// a new profile rather than read from the file.
struct LoadedData {
    LoadedData(std::shared_ptr<game::GameDataVo> gameDataVo, bool isDefaultData)
        : GameDataVo(std::move(gameDataVo)), IsDefaultData(isDefaultData) {}

    const std::shared_ptr<game::GameDataVo> GameDataVo;
    const bool IsDefaultData;
};

} // namespace game
