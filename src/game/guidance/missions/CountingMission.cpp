/*
 * Reads the required count and, for currency kinds, the currency from the mission's row, keeps a
 * running count and completes the mission when it reaches the requirement. Parsing comes first,
 * because the later checks compare against what it stored; a failed parse has already reported its
 * error, so the caller only has to stop. Gains and restored progress both end in the same test.
 * The raw count may leave the range 0 to required; only the displayed values are clamped.
 */
#include "game/guidance/missions/CountingMission.h"

#include "game/config/currencies/ICurrencyController.h"
#include "game/guidance/missions/MissionParts.h"
#include "game/ui_framework/ExtensionsUi.h"

#include "engine/kernel/Log.h"

#include <algorithm>
#include <cstdint>

namespace game {

float CountingMission::GetProgressValue() const {
    // A negative requirement also reads as done. Otherwise 3 of 10 gives 0.3, and 14 of 10 gives 1
    // because the clamped count is used.
    if (_required <= 0)
        return 1.0f;
    return static_cast<float>(GetNormalizeAccumulatedAmount()) / static_cast<float>(_required);
}

std::string CountingMission::GetProgressText() const {
    return std::to_string(GetNormalizeAccumulatedAmount()) + "/" + std::to_string(_required);
}

int32_t CountingMission::GetNormalizeAccumulatedAmount() const {
    // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
    // With 10 required, 14 becomes 10 and -3 becomes 0.
    return std::clamp(_accumulated, 0, std::max(_required, 0));
}

std::string CountingMission::RowText() const {
    return MissionData() != nullptr ? MissionData()->ToString() : std::string();
}

StartBattleTriggerZone *CountingMission::TryParseCountAndStartZone() {
    if (MissionData() == nullptr || !TryParseInt(MissionData()->ParamX, _required)) {
        CompleteWithError(engine::Log::Format("Mission {0} ParamX is not valid", RowText()));
        return nullptr;
    }
    StartBattleTriggerZone *zone = mission_parts::FindStartBattleZone(Scenes());
    if (zone == nullptr)
        CompleteWithError(
            engine::Log::Format("Mission {0} StartBattleTriggerZone component not found on scene", RowText()));
    return zone;
}

bool CurrencyCountingMission::TryParseAmount() {
    if (MissionData() == nullptr || !TryParseInt(MissionData()->ParamX, _required)) {
        CompleteWithError(engine::Log::Format("{0} ParamX is not valid for mission : {1}", TypeName(), RowText()));
        return false;
    }
    if (CurrencyController().GetCurrencyDataById(MissionData()->ParamY) == nullptr) {
        CompleteWithError(engine::Log::Format("{0} ParamY is not valid for mission : {1}", TypeName(), RowText()));
        return false;
    }
    return true;
}

bool CurrencyCountingMission::TryParseCurrencyAmount() {
    // Reads the row without a null check and uses _required, so TryParseAmount must have succeeded
    // first.
    if (!CurrencyController().TryParseCurrency(MissionData()->ParamY, _required, _currencyAmount)) {
        // Leaves no half-parsed currency behind: with null here, IsMissionCurrency matches
        // nothing.
        _currencyAmount = nullptr;
        CompleteWithError(std::string(TypeName()) + " error parse ParamY : " + MissionData()->ParamY);
        return false;
    }
    return true;
}

bool CurrencyCountingMission::IsMissionCurrency(const CurrencyAmountPtr &amount) const {
    return amount != nullptr && _currencyAmount != nullptr && amount->Id() == _currencyAmount->Id();
}

bool CurrencyCountingMission::CheckCurrency(int32_t add) {
    // Summed in 64 bits, since 2147483647 + 1 would overflow in 32; the clamp then holds the count
    // at the limit.
    const int64_t sum = static_cast<int64_t>(_accumulated) + add;
    _accumulated = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    UpdateProgress();
    return HasReachedRequired();
}

void CurrencyCountingMission::CheckAfterAddCurrencies(const CurrencyAmountPtr &currencyAmount) {
    if (IsCompleted() || !IsMissionCurrency(currencyAmount))
        return;
    if (CheckCurrency(currencyAmount->Amount())) {
        UpdateProgress();
        Complete();
    } else {
        OnCountedShort();
    }
}

void CurrencyCountingMission::RestoreAndCheck(float progress) {
    // The saved fraction replaces the count rather than adding to it: 0.5 of 50 restores 25.
    _accumulated = RestoreCount(_required, progress);
    UpdateProgress();
    if (HasReachedRequired()) {
        UpdateProgress();
        Complete();
    }
}

std::string CurrencyCountingMission::ShortProgressText() const {
    return ExtensionsUi::FormatNumber(GetNormalizeAccumulatedAmount()) + "/" + ExtensionsUi::FormatNumber(_required);
}

std::string CurrencyCountingMission::CurrencyCaption() const {
    if (_currencyAmount == nullptr || _currencyAmount->Currency() == nullptr)
        return {};
    return CurrencyController().GetCaptionLocalize(*_currencyAmount->Currency());
}

} // namespace game
