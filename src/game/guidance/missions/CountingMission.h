#pragma once
// The shared part of the kinds that count toward a required number: the
// clamped count, the progress value (a requirement of 0 reads as done, never
// 0/0) and the "count/required" text.

#include "game/guidance/missions/Mission.h"

namespace game {

class StartBattleTriggerZone;

class CountingMission : public Mission {
public:
    using Mission::Mission;

    float GetProgressValue() const override;
    std::string GetProgressText() const override;

protected:
    // The count clamped to 0..required.
    int32_t GetNormalizeAccumulatedAmount() const;
    bool HasReachedRequired() const { return _accumulated >= _required; }
    // "Type ParamX is not valid ..."-style texts name the kind by its class.
    virtual const char *TypeName() const = 0;
    std::string RowText() const;
    // ParamX as the required count, then a start-battle zone of the scene;
    // null after CompleteWithError with the failed check's text.
    StartBattleTriggerZone *TryParseCountAndStartZone();

    int32_t _accumulated = 0;
    int32_t _required = 0;
};

class CurrencyAmount;

// The kinds that count an amount of one currency: ParamX the amount, ParamY
// the currency; the offer proposes the required amount itself.
class CurrencyCountingMission : public CountingMission {
public:
    using CountingMission::CountingMission;

    CurrencyAmountPtr GetRewardForUiOffer() const override { return _currencyAmount; }

protected:
    // The three checks of the amount and the currency, in order; false after
    // CompleteWithError with the failed check's text.
    bool TryParseAmount();
    bool TryParseCurrencyAmount();
    bool IsMissionCurrency(const CurrencyAmountPtr &amount) const;
    // Adds to the count and tells the panel; true once the requirement is reached.
    bool CheckCurrency(int32_t add);
    // Counts a gain of the mission's currency and completes at the requirement.
    void CheckAfterAddCurrencies(const CurrencyAmountPtr &currencyAmount);
    // After a counted gain that left the mission short.
    virtual void OnCountedShort() {}
    // Restores the count and completes when it already meets the requirement.
    void RestoreAndCheck(float progress);
    // The count and the requirement in the short number format.
    std::string ShortProgressText() const;
    std::string CurrencyCaption() const;

    CurrencyAmountPtr _currencyAmount;
};

} // namespace game
