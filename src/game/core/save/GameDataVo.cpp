/*
 * Fills in the starting state of a new profile and gives a short text summary of its time, levels
 * and mission.
 */
#include "game/core/save/GameDataVo.h"

#include "engine/kernel/Log.h"

namespace game {

// Members not listed here keep their header initialisers, so MissionAnalyticsData and
// MainPlayerUpgrades start null and need a check before use. LevelVo and LevelMainVo start as two
// separate instances; a change to one does not show in the other until something makes them share.
GameDataVo::GameDataVo()
    : MissionProgress(std::make_shared<MissionProgressDto>(std::string(), 0.0f)), LevelUpRaw(NewList<int32_t>()),
      CompleteLevelStarsCount(NewTable<int32_t, int32_t>()), CreateAccountDateTime(DateTime::UtcNow()),
      UnitsUpgrades(NewTable<std::string, int32_t>()), LevelVo(std::make_shared<game::LevelVo>()),
      LevelMainVo(std::make_shared<game::LevelVo>()), ArmyTransfer(NewList<std::shared_ptr<ArmyTransferVo>>()),
      Currencies(NewTable<std::string, int32_t>()),
      CurrenciesAddTransaction(NewTable<std::string, std::shared_ptr<CurrencyTransaction>>()),
      PurchaseTransactionsId(NewList<std::string>()), PurchasesProductId(NewList<std::string>()),
      LastRewardCurrenciesInBattleForMissions(NewTable<std::string, int32_t>()),
      NoAdsOffer(std::make_shared<NoAdsOfferVo>()) {}

std::string GameDataVo::ToString() const {
    return engine::Log::Format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}", "UtcTime", UtcTime.ToString(),
                               "LevelPlayerVirtual", LevelPlayerVirtual, "PlayerLevel", PlayerLevel, "MissionIndex",
                               MissionIndex);
}

} // namespace game
