/*
 * Carries the life cycle shared by the mission kinds: initialise, report progress, finish once by
 * success or error, then release the marker, the camera fly and the subscriptions. Success
 * disposes the mission by itself, while an error only reports and leaves disposal to the caller.
 * The camera fly runs asynchronously and may end after the mission is gone, so its callback checks
 * a shared flag before touching members. The remaining helpers turn row text and saved fractions
 * into checked values.
 */
#include "game/guidance/missions/Mission.h"

#include "game/buildings/upgrades/ICameraHighlightController.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/guidance/missions/ITargetIndicatorsController.h"
#include "game/guidance/missions/TargetIndicatorBase.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <charconv>
#include <cmath>

namespace game {

namespace {

constexpr const char *kOwner = "Mission";

} // namespace

Mission::Mission(ITargetIndicatorsController &targetIndicatorsController,
                 ICameraHighlightController &cameraHighlightController, ICurrencyController &currencyController,
                 engine::SceneManager *scenes)
    : _targetIndicatorsController(targetIndicatorsController), _cameraHighlightController(cameraHighlightController),
      _currencyController(currencyController), _scenes(scenes) {}

Mission::~Mission() {
    *_alive = false;
}

void Mission::Initialize() {
    Init();
}

void Mission::Dispose() {
    // Only a running fly is stopped, and the player's input is unblocked with it. The flag is
    // cleared at once, so a second Dispose skips this block.
    if (_isFlying) {
        _isFlying = false;
        _flyToTarget.Kill();
        _cameraHighlightController.InputPlayerBlocked(false);
    }
    DestroyIndicator();
    _isDispose = true;
    Disposable.Dispose();
}

void Mission::SetCaptionTemplate(const std::string &captionTemplate) {
    _captionTemplate = captionTemplate;
    _onUpdateCaption.OnNext();
}

void Mission::UpdateProgress() {
    _onUpdateProgress.OnNext(this);
}

void Mission::Complete() {
    if (_isCompleted)
        return;
    // Set before the listeners run, so one that calls back into Complete or CompleteWithError
    // returns at the guard. Dispose comes last, so listeners still find the marker and the
    // subscriptions in place.
    _isCompleted = true;
    _onComplete.OnNext(this);
    Dispose();
}

void Mission::CompleteWithError(const std::string &error) {
    if (_isCompleted)
        return;
    _isCompleted = true;
    // Both flags are set before the text goes out, so a listener asking HasError gets true.
    _hasError = true;
    _onCompleteWithError.OnNext(error);
}

TargetIndicatorBase *Mission::Indicator() const {
    return _indicator.Get();
}

void Mission::CreateIndicator(engine::Transform &root) {
    const MissionArrowType arrowType = GetArrowType();
    if (arrowType == MissionArrowType::None)
        return;
    _indicator = _targetIndicatorsController.CreateIndicatorByArrowType(arrowType, root);
}

void Mission::DestroyIndicator() {
    TargetIndicatorBase *indicator = _indicator.Get();
    // Cleared before the destruction, so Indicator() no longer hands out the marker while it is
    // being destroyed.
    _indicator = nullptr;
    TargetIndicatorBase::DestroyObject(indicator);
}

engine::Tween Mission::FlyToTarget(std::function<void()> complete) {
    TargetIndicatorBase *indicator = _indicator.Get();
    if (indicator == nullptr || _isFlying) {
        if (complete)
            complete();
        return {};
    }
    // Set before the camera call, because the callback may run inside it and has to be able to
    // clear the flag afterwards.
    _isFlying = true;
    std::weak_ptr<bool> alive = _alive;
    _flyToTarget = _cameraHighlightController.MoveCameraToTarget(indicator->GetTransform(),
                                                                 [this, alive, complete = std::move(complete)] {
                                                                     // The weak pointer lets the callback outlive the
                                                                     // mission: members are touched only while it lives,
                                                                     // but `complete` runs either way, so a waiting
                                                                     // caller is still told.
                                                                     if (auto live = alive.lock(); live && *live) {
                                                                         _isFlying = false;
                                                                         _flyToTarget = {};
                                                                     }
                                                                     if (complete)
                                                                         complete();
                                                                 });
    // A fly that already finished inside the call has cleared the flag, and the caller then gets
    // an empty tween.
    return _isFlying ? _flyToTarget : engine::Tween{};
}

CurrencyAmountPtr Mission::GetOptimalGetRewardForUiOffer(const std::vector<CurrencyAmountPtr> &prices) const {
    CurrencyAmountPtr best;
    int32_t least = 0;
    for (const CurrencyAmountPtr &price : prices) {
        if (price == nullptr)
            continue;
        const int32_t held = _currencyController.GetAmount(price->Id());
        // The strict comparison keeps the first of equals: with holdings of 40, 15 and 15 the
        // second price wins. Null prices were skipped above and never become the result.
        if (best == nullptr || held < least) {
            best = price;
            least = held;
        }
    }
    return best;
}

MissionArrowType Mission::GetArrowType() const {
    if (!_missionData) {
        engine::Log::Error(kOwner, "GetArrowType error : MissionData is NULL");
        return MissionArrowType::Common;
    }
    const std::string &text = _missionData->ArrowType;
    if (text == "Tutorial")
        return MissionArrowType::Tutorial;
    if (text == "Common")
        return MissionArrowType::Common;
    if (text == "None")
        return MissionArrowType::None;
    // A number names a value only when one has it; anything else is a failed parse.
    int32_t number = 0;
    // "2" gives None, while "7" or "tutorial" falls through to Common.
    if (TryParseInt(text, number) && number >= 0 && number <= static_cast<int32_t>(MissionArrowType::None))
        return static_cast<MissionArrowType>(number);
    return MissionArrowType::Common;
}

int32_t Mission::RestoreCount(int32_t required, float progress) {
    // NaN or infinity counts as no progress, so the conversion below never sees NaN. For finite
    // values, 5 × 0.5 = 2.5 restores 2 and 7 × 0.5 = 3.5 restores 4.
    if (!std::isfinite(progress))
        progress = 0.0f;
    const float product = static_cast<float>(required) * progress;
    // nearbyint follows the default rounding mode, to nearest with ties to even.
    const float rounded = std::nearbyint(product);
    // As a float this limit is 2147483648, so the comparison catches exactly the values too large
    // for the cast.
    if (rounded >= 2147483647.0f)
        return INT32_MAX;
    if (rounded <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(rounded);
}

bool Mission::TryParseInt(const std::string &text, int32_t &value) {
    const char *first = text.data();
    const char *last = first + text.size();
    // A leading plus is accepted like the usual integer parse does.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-')
        ++first;
    int32_t parsed = 0;
    const auto [end, error] = std::from_chars(first, last, parsed);
    // The whole text must be consumed: "12a", "" and "+-5" fail, "+5" gives 5. `value` is written
    // only on success, so a caller's earlier number survives a failure.
    if (error != std::errc() || end != last || first == last)
        return false;
    value = parsed;
    return true;
}

} // namespace game
