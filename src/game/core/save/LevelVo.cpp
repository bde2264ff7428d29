/*
 * Starts a level record with its own empty instance of each list and table, so that entries can be
 * added without creating the container first.
 */
#include "game/core/save/LevelVo.h"

namespace game {

// Version is left at 0, not at the current 4. A new container member needs its own initialiser
// here, placed in declaration order, which is the order C++ runs them in.
LevelVo::LevelVo()
    : BuildingVo(NewTable<std::string, std::shared_ptr<game::BuildingVo>>()),
      BuildingBuildPrepare(NewList<std::string>()), CollectedResourceDestroyed(NewList<std::string>()),
      RwChests(NewTable<std::string, std::shared_ptr<RwChestVo>>()), RwUiOffer(std::make_shared<RwUiOfferVo>()),
      SceneCharactersDestroyed(NewList<std::string>()), CreatedCharacters(NewList<std::string>()),
      BuildZoneAccumulated(NewTable<std::string, CurrencyAmountsTable>()),
      UpgradeZoneAccumulated(NewTable<std::string, CurrencyAmountsTable>()),
      TradeTentCollectedZoneAccumulated(NewTable<std::string, CurrencyAmountsTable>()),
      TutorialStepsCompleted(NewList<std::string>()), BallistasLastUsedTime(NewTable<std::string, DateTime>()),
      CollectionStockZone(NewTable<std::string, SavedList<std::shared_ptr<CurrencyAmount>>>()) {}

} // namespace game
