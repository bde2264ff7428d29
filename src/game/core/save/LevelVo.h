#pragma once
// The saved record of one level. On the main level the saved game's LevelVo
// and LevelMainVo point at the same instance; a travel level's record shares
// the transferred BuildingVo entries and the BallistasLastUsedTime table.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/core/save/SavedCollections.h"
#include "game/core/save/SavedRecords.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

// currency id -> amount
using CurrencyAmountsTable = SavedTable<std::string, int32_t>;

struct LevelVo {
    LevelVo();

    int32_t Version = 0;                                                   // layout version; 4 is current
    SavedText Id;                                                          // unused, always null
    SavedTable<std::string, std::shared_ptr<game::BuildingVo>> BuildingVo; // building guid -> state
    SavedList<std::string> BuildingBuildPrepare;
    SavedList<std::string> CollectedResourceDestroyed;
    SavedTable<std::string, std::shared_ptr<RwChestVo>> RwChests; // placement guid -> chest spot
    std::shared_ptr<RwUiOfferVo> RwUiOffer;
    SavedList<std::string> SceneCharactersDestroyed;
    SavedList<std::string> CreatedCharacters;
    // building guid -> currency id -> amount paid or delivered
    SavedTable<std::string, CurrencyAmountsTable> BuildZoneAccumulated;
    SavedTable<std::string, CurrencyAmountsTable> UpgradeZoneAccumulated;
    SavedTable<std::string, CurrencyAmountsTable> TradeTentCollectedZoneAccumulated;
    SavedText TutorialStepActive;
    SavedList<std::string> TutorialStepsCompleted;
    bool CheckStartCurrencies = false;
    SavedTable<std::string, DateTime> BallistasLastUsedTime; // ballista guid -> last use
    // building guid -> loot piles in its stock zone, in pile order
    SavedTable<std::string, SavedList<std::shared_ptr<CurrencyAmount>>> CollectionStockZone;
};

} // namespace game
