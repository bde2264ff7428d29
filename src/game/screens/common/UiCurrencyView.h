#pragma once
// The counter of one currency on a zone or building canvas: its icon, amount
// and maximum texts and progress fill, and the bookkeeping of one gradual
// payment (price, amount paid, pieces launched and landed, units per piece,
// market reservations). It holds no service: the payers and the currency
// service's gradual spend read and write its fields. Screens also use it as
// a plain icon-and-amount widget.

#include "game/ui_framework/UiView.h"

#include "engine/reactive/Subject.h"
#include "engine/scene/ObjectRef.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <map>
#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class CcTrader;

class UiCurrencyView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // Progress: every value passed to SetProgress.
    engine::Observable<float> OnSetProgress() const { return _onSetProgress.AsObservable(); }

private:
    engine::Subject<float> _onSetProgress; // first of the fields, as the payers expect it

public:
    // Set in the template; `textMaximum` and `imageProgress` may be none.
    engine::ObjectRef<engine::Text> textAmount;
    engine::ObjectRef<engine::Text> textMaximum;
    engine::ObjectRef<engine::Image> icon;
    engine::ObjectRef<engine::Image> imageProgress;

    // Run-time state of the payer and the gradual spend.
    engine::Sequence SpendCurrencyTween; // the running spend, or the finished one until replaced
    engine::Tween PunchScaleTween;       // the icon's last punch
    std::string CurrencyId;
    int32_t CompletedLootAnimationCount = 0;               // pieces landed
    int32_t ActivatedLootAnimationCount = 0;               // pieces launched
    int32_t AccumulatedItemCount = 0;                      // units sent in flight
    int32_t ItemCount = 0;                                 // units per piece; 0 until a spend starts
    std::map<const CcTrader *, int32_t> Reserved;          // ordered, not yet taken, per customer
    std::map<const CcTrader *, int32_t> InPurchaseProcess; // being bought now, per customer
    int32_t AccumulatedProgressAmount = 0;                 // paid or stocked so far

    void SetCurrencyId(std::string id) { CurrencyId = std::move(id); }
    void SetMaxProgress(int32_t value) { _maxProgress = value; }
    int32_t MaxProgress() const { return _maxProgress; }

    // Paid share; 0 without a maximum, above 1 when overpaid.
    float Progress() const;
    bool IsFull() const { return _maxProgress > 0 && AccumulatedProgressAmount >= _maxProgress; }
    // No piece of the current spend is in flight.
    bool IsCompleted() const { return CompletedLootAnimationCount == ActivatedLootAnimationCount; }
    // Still due; negative when overpaid.
    int32_t Remaining() const { return _maxProgress - AccumulatedProgressAmount; }

    void IncrementProgress(int32_t value);
    // Fills the image (when there is one) and publishes the value.
    void SetProgress(float progress);
    // Back to nothing paid: counts and fill to 0; publishes nothing.
    void Reset();

    // The display refresh every user runs: the amount (and the maximum when
    // given) in the short number format, then a short punch of the icon.
    void ShowAmount(int32_t amount);
    void ShowAmount(int32_t amount, int32_t maximum);
    // Kills the last punch, resets the icon's scale and punches it again.
    void PunchIcon();

private:
    // One error line per counter whose template lacks a part it was asked to show.
    void ReportMissing(const char *part);

    int32_t _maxProgress = 0;
    bool _hasReportedMissing = false;
};

} // namespace game
