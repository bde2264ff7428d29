/*
 * Gives the saved records their constructors and one-line text forms. Each ToString passes
 * alternating names and values to Log::Format, so a new field needs both a pair of arguments and a
 * pair of placeholders.
 */
#include "game/core/save/SavedRecords.h"

#include "game/core/save/SaveJsonSchema.h"

#include "engine/kernel/Log.h"

namespace game {

using engine::Log;

// ShouldTransfer is left out, so two buildings that differ only there print alike.
std::string BuildingVo::ToString() const {
    return Log::Format("{0}: {1}, {2}: {3}", "Level", Level, "IsDestroy", IsDestroy);
}

std::string ArmyTransferVo::ToString() const {
    // Characters appears as a count, and a null list prints 0 just as an empty one does.
    return Log::Format("{0}: {1}, {2}: {3}, {4}: {5}", "BuildingId", BuildingId.value_or(""), "Characters",
                       Characters ? Characters->size() : 0, "SquadIndex", SquadIndex);
}

// The creation time is the UTC clock at construction, so rebuilding an entry this way gives it a
// new time.
CurrencyTransaction::CurrencyTransaction(SavedText id, int32_t amount, SavedText guid)
    : Id(std::move(id)), Amount(amount), Guid(std::move(guid)), CreatedDateTime(DateTime::UtcNow()) {}

std::string RwChestVo::ToString() const {
    return Log::Format("{0}: {1}, {2}: {3}, {4}: {5}", "CurrentIndex", CurrentIndex, "IsActive", IsActive,
                       "TimePassedSeconds", TimePassedSeconds);
}

std::string RwUiOfferVo::ToString() const {
    return Log::Format("{0}: {1}, {2}: {3}", "IsActive", IsActive, "LastUsedTime", LastUsedTime);
}

std::string NoAdsOfferVo::ToString() const {
    return Log::Format("{0}: {1}, {2}: {3}", "IsActiveDiscount", IsActiveDiscount, "LastUsedTime", LastUsedTime);
}

std::string UpgradeSequenceTypeName(EUpgradeSequenceType type) {
    // The enumerator's value is the index, so the name table must follow the enumeration's order
    // from 0. The cast to size_t makes a negative value huge, so -1 fails the range test and comes
    // back as "-1".
    const auto &names = EnumNames<EUpgradeSequenceType>::kNames;
    const auto index = static_cast<size_t>(type);
    return index < names.size() ? std::string(names[index]) : std::to_string(static_cast<int32_t>(type));
}

std::string UpgradeSequenceDto::ToString() const {
    return Log::Format("{0}: {1}, {2}: {3}", "Type", UpgradeSequenceTypeName(Type), "Level", Level);
}

MissionProgressDto::MissionProgressDto(SavedText missionType, float progress)
    : MissionType(std::move(missionType)), Progress(progress) {}

std::string MissionProgressDto::ToString() const {
    return Log::Format("{0}: {1}, {2}: {3}", "MissionType", MissionType.value_or(""), "Progress", Progress);
}

std::string MissionAnalyticsDto::ToString() const {
    return Log::Format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}", "MissionDataNumber", MissionDataNumber, "DeathCount",
                       DeathCount, "HeroDeathCount", HeroDeathCount, "CastleCount", CastleCount);
}

// The lists start empty rather than null, so entries can be appended at once.
MissionAnalyticsDto::MissionAnalyticsDto(int32_t missionDataNumber)
    : MissionDataNumber(missionDataNumber), BuildingsBuilds(NewList<std::string>()),
      BuildingsUpgrade(NewList<std::string>()) {}

} // namespace game
