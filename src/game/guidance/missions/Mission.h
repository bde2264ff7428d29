#pragma once
// The base of the mission kinds: one mission of the main level's chain. It
// holds its table row and caption template, owns its target marker, reports
// progress, success and failure as streams, flies the camera to its marker on
// request and proposes a currency for the rewarded UI offer. The missions
// controller creates one at a time and calls Initialize and Dispose itself:
// the row is set between creation and Initialize, so a mission is no
// start-up hook of its scope (which would run it at creation, rowless).

#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/tables/MissionsData.h"
#include "game/guidance/missions/MissionArrowType.h"

#include "engine/kernel/Disposable.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"
#include "engine/scene/ObjectRef.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class SceneManager;
class Transform;
} // namespace engine

namespace game {

class ICameraHighlightController;
class ICurrencyController;
class ITargetIndicatorsController;
class TargetIndicatorBase;

class Mission : public engine::IDisposable {
public:
    Mission(ITargetIndicatorsController &targetIndicatorsController,
            ICameraHighlightController &cameraHighlightController, ICurrencyController &currencyController,
            engine::SceneManager *scenes);
    ~Mission() override;
    Mission(const Mission &) = delete;
    Mission &operator=(const Mission &) = delete;

    // --- Hooks, called by the controller ---
    // Runs the kind's Init.
    void Initialize();
    // Stops a running camera fly (freeing the leader), destroys the marker
    // and releases every subscription.
    void Dispose() override;

    // --- What each kind overrides ---
    virtual void Init() {}
    virtual std::string GetCaption() const { return {}; }
    virtual float GetProgressValue() const { return 0.0f; }
    virtual std::string GetProgressText() const { return {}; }
    // The currency the rewarded UI offer should give; none by default.
    virtual CurrencyAmountPtr GetRewardForUiOffer() const { return nullptr; }
    // Restores saved progress (0..1).
    virtual void SetProgress(float progress) { (void)progress; }

    // --- Streams ---
    engine::Observable<std::string> OnCompleteWithError() const { return _onCompleteWithError.AsObservable(); }
    engine::Observable<Mission *> OnComplete() const { return _onComplete.AsObservable(); }
    engine::Observable<Mission *> OnUpdateProgress() const { return _onUpdateProgress.AsObservable(); }
    engine::Observable<engine::Unit> OnUpdateCaption() const { return _onUpdateCaption.AsObservable(); }

    // --- Row, caption and state ---
    void SetMissionData(const game::MissionData &missionData) { _missionData = missionData; }
    const game::MissionData *MissionData() const { return _missionData ? &*_missionData : nullptr; }
    // Stores the localised template and tells the panel.
    void SetCaptionTemplate(const std::string &captionTemplate);
    const std::string &CaptionTemplate() const { return _captionTemplate; }
    bool IsDispose() const { return _isDispose; }
    void SetIsDispose(bool value) { _isDispose = value; }
    bool HasError() const { return _hasError; }
    void SetHasError(bool value) { _hasError = value; }
    // Set when the goal was met at Init; the controller completes it after showing it.
    bool CheckCompleteAtStart() const { return _checkCompleteAtStart; }
    TargetIndicatorBase *Indicator() const;
    // The mission's own bag: what is added here ends with the mission.
    engine::CompositeDisposable &Subscriptions() { return Disposable; }

    // Flies the camera to the marker and back. Without a marker, or while a
    // fly runs, `complete` runs at once and no tween is returned.
    engine::Tween FlyToTarget(std::function<void()> complete);

    // The price the player holds least of; the earlier of equal ones; none when empty.
    CurrencyAmountPtr GetOptimalGetRewardForUiOffer(const std::vector<CurrencyAmountPtr> &prices) const;
    // The row's marker style: a case-sensitive name or a number 0..2; else Common.
    MissionArrowType GetArrowType() const;

    // A restored count: required × progress in single precision, halves to even.
    static int32_t RestoreCount(int32_t required, float progress);
    // A decimal 32-bit signed integer and nothing else.
    static bool TryParseInt(const std::string &text, int32_t &value);

protected:
    void UpdateProgress();
    void Complete();
    void CompleteWithError(const std::string &error);
    // Nothing for arrow type None; a marker that cannot be made is logged and skipped.
    void CreateIndicator(engine::Transform &root);
    void DestroyIndicator();
    void SetCheckCompleteAtStart(bool value) { _checkCompleteAtStart = value; }
    bool IsCompleted() const { return _isCompleted; }

    ICurrencyController &CurrencyController() const { return _currencyController; }
    engine::SceneManager *Scenes() const { return _scenes; }

    // Every subscription the mission makes on its own behalf.
    engine::CompositeDisposable Disposable;

private:
    engine::Subject<std::string> _onCompleteWithError;
    engine::Subject<Mission *> _onComplete;
    engine::Subject<Mission *> _onUpdateProgress;
    engine::Subject<engine::Unit> _onUpdateCaption;
    std::optional<game::MissionData> _missionData;
    bool _isDispose = false;
    bool _hasError = false;
    std::string _captionTemplate;
    engine::ObjectRef<TargetIndicatorBase> _indicator;
    ITargetIndicatorsController &_targetIndicatorsController;
    ICameraHighlightController &_cameraHighlightController;
    ICurrencyController &_currencyController;
    engine::SceneManager *_scenes;
    engine::Tween _flyToTarget;
    bool _isFlying = false;
    // Read by the fly's callback, which may outlive the mission.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _isCompleted = false;
    bool _checkCompleteAtStart = false;
};

} // namespace game
