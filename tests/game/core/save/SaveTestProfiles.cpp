/*
 * Builds two profiles in memory, one small with fixed values that tests compare with exact text,
 * and one large for volume. Both start from the constructor's defaults and fill the level record
 * separately before attaching it to the profile. That one level object is then stored in both
 * level fields, so a change through either shows in the other. Tables are filled in a chosen
 * order, because insertion order is what ends up in the saved text.
 */
#include "SaveTestProfiles.h"

#include "engine/scene/Random.h"

#include <string>

namespace game::testing {
namespace {

// With no currency definition to take an identifier from, the amount has to be given its Id by
// hand.
std::shared_ptr<CurrencyAmount> Amount(const std::string &id, int32_t units) {
    auto amount = std::make_shared<CurrencyAmount>(nullptr, units);
    amount->SetId(id);
    return amount;
}

// Entries go in as listed, so the order at the call is the order in the saved text. An identifier
// listed twice would reach Set twice.
CurrencyAmountsTable Amounts(std::initializer_list<std::pair<const char *, int32_t>> entries) {
    auto table = NewTable<std::string, int32_t>();
    for (const auto &[id, units] : entries)
        table->Set(id, units);
    return table;
}

} // namespace

std::shared_ptr<GameDataVo> FilledProfile() {
    auto data = std::make_shared<GameDataVo>();
    data->ApplicationVersion = "1.4.2";
    // The last argument counts ticks of 100 nanoseconds, so 5,000,000 of them make the half second
    // that appears as .5 in the text.
    data->UtcTime = DateTime::FromParts(2024, 3, 1, 10, 20, 30, DateTimeKind::Utc, 5'000'000);
    data->LevelPlayerVirtual = 17;
    data->LaunchCount = 9;
    data->LastLevelIndex = 2;
    data->LastMarketLevel = 3;
    data->LastCharacterUpgradeLevel = 4;
    data->PlayerLevel = 12;
    data->BallistaLevel = 5;
    data->MissionIndex = 33;
    data->HasMissionActiveReward = true;
    data->MissionProgress = std::make_shared<MissionProgressDto>(std::string("WinBattle_X_Times"), 0.1f);
    data->MissionBattleWinCount = 2;
    // The constructor creates both building lists, which is why they can be appended to straight
    // away below.
    data->MissionAnalyticsData = std::make_shared<MissionAnalyticsDto>(33);
    data->MissionAnalyticsData->DeathCount = 4;
    data->MissionAnalyticsData->HeroDeathCount = 1;
    data->MissionAnalyticsData->CastleCount = 2;
    data->MissionAnalyticsData->BuildingsBuilds->push_back("Barracks");
    data->MissionAnalyticsData->BuildingsUpgrade->push_back("Sawmill");
    data->UiOfferActivateCount = 6;
    data->LevelUpRaw->assign({7, 8});
    // Key 1 goes in before key 0, so insertion order and sorted order give different text. The
    // buildings further down follow the same pattern, with b-guid-2 ahead of b-guid-1.
    data->CompleteLevelStarsCount->Set(1, 3);
    data->CompleteLevelStarsCount->Set(0, 2);
    data->CreateAccountDateTime = DateTime::FromParts(2023, 12, 31, 23, 59, 59, DateTimeKind::Utc);
    // This list is null in a new profile and has to be created before anything is appended.
    // UnitsUpgrades below already has its table.
    data->MainPlayerUpgrades = NewList<std::shared_ptr<UpgradeSequenceDto>>();
    data->MainPlayerUpgrades->push_back(
        std::make_shared<UpgradeSequenceDto>(UpgradeSequenceDto{EUpgradeSequenceType::Health, 3}));
    data->UnitsUpgrades->Set("barracks-guid", 2);

    auto level = std::make_shared<LevelVo>();
    level->Version = 4;
    level->Id = "main";
    auto building = std::make_shared<BuildingVo>();
    building->Level = 3;
    building->ShouldTransfer = true;
    level->BuildingVo->Set("b-guid-2", building);
    auto destroyed = std::make_shared<BuildingVo>();
    destroyed->IsDestroy = true;
    level->BuildingVo->Set("b-guid-1", destroyed);
    level->BuildingBuildPrepare->push_back("b-guid-1");
    level->CollectedResourceDestroyed->push_back("tree-7");
    auto chest = std::make_shared<RwChestVo>();
    chest->CurrentIndex = 1;
    chest->IsActive = true;
    chest->TimePassedSeconds = 42.0f;
    level->RwChests->Set("chest-1", chest);
    level->RwUiOffer->IsActive = true;
    // Larger than a 32-bit integer can hold, so a round trip also tests the width of the field.
    level->RwUiOffer->LastUsedTime = 5'000'000'000LL;
    level->RwUiOffer->Index = 2;
    level->SceneCharactersDestroyed->push_back("orc-1");
    level->CreatedCharacters->push_back("Archer");
    level->BuildZoneAccumulated->Set("b-guid-1", Amounts({{"Wood", 10}, {"Stone", 5}}));
    level->UpgradeZoneAccumulated->Set("b-guid-2", Amounts({{"Gold", 7}}));
    level->TradeTentCollectedZoneAccumulated->Set("tent-1", Amounts({{"Meat", 1}}));
    level->TutorialStepActive = "step-3";
    level->TutorialStepsCompleted->assign({"step-1", "step-2"});
    level->CheckStartCurrencies = true;
    level->BallistasLastUsedTime->Set("ballista-1", DateTime::FromParts(2024, 2, 29, 8, 0, 0, DateTimeKind::Utc));
    auto piles = NewList<std::shared_ptr<CurrencyAmount>>();
    piles->push_back(Amount("Wood", 3));
    piles->push_back(Amount("Stone", 4));
    level->CollectionStockZone->Set("b-guid-2", piles);
    data->LevelVo = level;
    // The same pointer, not a copy. The test for the shared main-level record asserts this before
    // anything else.
    data->LevelMainVo = level;

    auto army = std::make_shared<ArmyTransferVo>();
    army->BuildingId = "Barracks";
    army->Characters = NewList<std::string>();
    army->Characters->assign({"Knight", "Knight", "Archer"});
    army->SquadIndex = 1;
    data->ArmyTransfer->push_back(army);
    data->Currencies->Set("Wood", 120);
    data->Currencies->Set("Gold", 35);
    auto credit = std::make_shared<CurrencyTransaction>(std::string("Gold"), 5, std::string("piece-1"));
    // Replaces the time stamped by the constructor, which would make the saved text differ from
    // run to run.
    credit->CreatedDateTime = DateTime::FromParts(2024, 3, 1, 10, 20, 29, DateTimeKind::Utc);
    data->CurrenciesAddTransaction->Set("piece-1", credit);
    data->PurchaseTransactionsId->push_back("txn-1");
    data->PurchasesProductId->push_back("no_ads");
    data->HasBuildNoAdsBuilding = true;
    data->LastRewardCurrenciesInBattleForMissions->Set("Gold", 9);
    data->NoAdsOffer->IsActiveDiscount = true;
    data->NoAdsOffer->LastUsedTime = 3600;
    data->HasShowMap = true;
    return data;
}

std::shared_ptr<GameDataVo> LateGameProfile() {
    // Comes before the first NewGuid call, so that whatever draws from this generator repeats on
    // each run. The times taken from UtcNow still differ, so the text of this profile is not
    // fixed.
    engine::Random::Seed(7);
    auto data = std::make_shared<GameDataVo>();
    data->ApplicationVersion = "2.0.0";
    data->UtcTime = DateTime::UtcNow();
    data->LaunchCount = 480;
    data->PlayerLevel = 45;
    data->MissionIndex = 100;
    // Changes the progress record the constructor made, where FilledProfile puts a new one in its
    // place.
    data->MissionProgress->MissionType = "Get_X_ResOfType_Y";
    data->MissionProgress->Progress = 0.75f;
    data->MissionAnalyticsData = std::make_shared<MissionAnalyticsDto>(100);
    for (int i = 0; i < 100; ++i) {
        data->MissionAnalyticsData->BuildingsBuilds->push_back("Building" + std::to_string(i));
        // Only 37 different names occur among the 100 entries: number 37 is Building0 again.
        data->MissionAnalyticsData->BuildingsUpgrade->push_back("Building" + std::to_string(i % 37));
    }
    auto level = std::make_shared<LevelVo>();
    level->Version = 4;
    for (int i = 0; i < 300; ++i) {
        std::string guid = engine::NewGuid();
        auto building = std::make_shared<BuildingVo>();
        // Levels run from 1 to 9 and start over, so no building has level 0.
        building->Level = 1 + i % 9;
        building->ShouldTransfer = i % 3 == 0;
        level->BuildingVo->Set(guid, building);
        // True for 30 of the 300 buildings. For i = 10 the amounts are Wood 10, Stone 5 and Gold
        // 30; for i = 0 they are all zero but still present.
        if (i % 10 == 0) {
            level->BuildZoneAccumulated->Set(guid, Amounts({{"Wood", i}, {"Stone", i / 2}}));
            level->UpgradeZoneAccumulated->Set(guid, Amounts({{"Gold", i * 3}}));
        }
        // Adds six times, for i = 0, 50, 100, 150, 200 and 250.
        if (i % 50 == 0)
            level->BallistasLastUsedTime->Set(guid, DateTime::UtcNow());
    }
    data->LevelVo = level;
    // Since a shared level is written out twice, the saved text holds 600 building entries for
    // these 300 objects.
    data->LevelMainVo = level;
    for (int i = 0; i < 40; ++i) {
        std::string id = "Currency" + std::to_string(i);
        // Balances run from 7 for Currency0 to 39007 for Currency39, so none is zero.
        data->Currencies->Set(id, 1000 * i + 7);
        std::string guid = engine::NewGuid();
        // The table key and the transaction's own Guid are the same text, as in FilledProfile.
        // Amounts run from 1 to 40.
        data->CurrenciesAddTransaction->Set(guid, std::make_shared<CurrencyTransaction>(id, i + 1, guid));
    }
    return data;
}

} // namespace game::testing
