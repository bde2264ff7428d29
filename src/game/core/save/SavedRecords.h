#pragma once
// The small records the saved game is made of. Plain public fields named as
// their keys in the save file, in file order; constructors give the values of
// a new profile.

#include "game/core/save/DateTime.h"
#include "game/core/save/SavedCollections.h"

#include <cstdint>
#include <string>

namespace game {

// Saved state of one building.
struct BuildingVo {
    int32_t Level = 0; // 0: not built
    bool IsDestroy = false;
    bool ShouldTransfer = false;

    std::string ToString() const;
};

// One advanced barracks' share of the army sent to a travel level.
struct ArmyTransferVo {
    SavedText BuildingId;              // definition id of the barracks, not its guid
    SavedList<std::string> Characters; // character-definition ids, formation order
    int32_t SquadIndex = 0;

    std::string ToString() const;
};

// A pending credit of a loot piece in flight.
struct CurrencyTransaction {
    CurrencyTransaction(SavedText id, int32_t amount, SavedText guid);

    SavedText Id; // currency id
    int32_t Amount = 0;
    SavedText Guid; // the loot piece's guid, also the entry's key
    DateTime CreatedDateTime;
};

// One rewarded-chest spot.
struct RwChestVo {
    int32_t CurrentIndex = 0;
    bool IsActive = false;
    float TimePassedSeconds = 0.0f; // whole seconds

    std::string ToString() const;
};

// The rewarded UI offer.
struct RwUiOfferVo {
    bool IsActive = false;
    int64_t LastUsedTime = 0; // main-level play-time counter
    int32_t Index = 0;

    std::string ToString() const;
};

// The no-ads offer's timed discount.
struct NoAdsOfferVo {
    bool IsActiveDiscount = false;
    int64_t LastUsedTime = 0; // main-level play-time counter, 0 when never started

    std::string ToString() const;
};

enum class EUpgradeSequenceType { Damage = 0, ObjectsDamage = 1, Health = 2, Speed = 3, MaxStack = 4 };

// The value's name, or its number when the enumeration lacks it.
std::string UpgradeSequenceTypeName(EUpgradeSequenceType type);

// Saved upgrade state of one of the leader's stats.
struct UpgradeSequenceDto {
    EUpgradeSequenceType Type = EUpgradeSequenceType::Damage;
    int32_t Level = 0;

    std::string ToString() const;
};

// Saved progress of the running mission.
struct MissionProgressDto {
    MissionProgressDto(SavedText missionType, float progress);

    // "MissionType: GetLevel_X, Progress: 0.5".
    std::string ToString() const;

    SavedText MissionType;
    float Progress = 0.0f;
};

// Analytics counters of the running mission.
struct MissionAnalyticsDto {
    explicit MissionAnalyticsDto(int32_t missionDataNumber);

    // The four counters; the lists are not printed.
    std::string ToString() const;

    int32_t MissionDataNumber = 0;
    int32_t DeathCount = 0;
    int32_t HeroDeathCount = 0;
    int32_t CastleCount = 0;
    SavedList<std::string> BuildingsBuilds;
    SavedList<std::string> BuildingsUpgrade;
};

} // namespace game
