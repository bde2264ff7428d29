#pragma once
// The mission chain's card: shows the running mission live, plays its done
// animation, offers the reward and flies it to the top bar, where it is
// credited; the missions controller hears of the collection afterwards.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/screens/hud/UiMissionsView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>

namespace game {

class GameConfig;
class ICurrencyController;
class ITargetCameraController;
class Mission;
class UiFxViewPresenter;
class UiPlayerResourcesViewPresenter;

class UiMissionsViewPresenter : public UiPresenter<UiMissionsView> {
public:
    // Without the fly effect or the top bar a reward is credited at once. The
    // bus is the one the base gets too.
    UiMissionsViewPresenter(engine::SignalBus &signalBus, GameConfig &gameConfig, UiFxViewPresenter *uiFxViewPresenter,
                            UiPlayerResourcesViewPresenter *uiPlayerResourcesViewPresenter,
                            ICurrencyController &currencyController, ITargetCameraController &targetCameraController);
    ~UiMissionsViewPresenter() override;

    void Initialize() override;
    void Dispose() override;

    // --- Called by the missions controller ---
    virtual void ShowMissionInfo(Mission *mission);
    // Plays the done clip (game time), then hides the card and calls `complete`.
    virtual void HideMissionInfo(std::function<void()> complete);
    virtual void ShowReward(const CurrencyAmountPtr &reward, bool autoCollect);
    virtual void ShowFxDone();
    // The reward the player collected, after the collection clip.
    engine::Observable<CurrencyAmountPtr> OnButtonGetReward() const { return _onButtonGetReward.AsObservable(); }

protected:
    engine::Subject<CurrencyAmountPtr> _onButtonGetReward;

private:
    void ResetView();
    void ButtonFlyToTarget();
    void ShowHintRepeat();
    void SetHintActive(bool value);
    void GetReward();
    void Credit(const CurrencyAmountPtr &reward);
    void SetTrigger(const std::string &trigger);
    float ClipLength(const std::string &clip) const;
    // A call after `seconds` of game time, or at once for none.
    engine::Tween AfterGameTime(float seconds, std::function<void()> action);

    GameConfig &_gameConfig;
    UiFxViewPresenter *_uiFxViewPresenter;
    UiPlayerResourcesViewPresenter *_uiPlayerResourcesViewPresenter;
    ICurrencyController &_currencyController;
    ITargetCameraController &_targetCameraController;

    engine::Tween _hintTween;
    engine::Tween _hideTween;
    engine::Tween _autoCollectTween;
    engine::Tween _getTween;
    // The mission shown last; cleared when that mission ends.
    Mission *_lastMission = nullptr;
    bool _hasShownMission = false;
    // A reward fly is running: a further collection credits at once.
    bool _isCollecting = false;
    // Read by callbacks that may outlive the presenter (the fly, the mission's bag).
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace game
